/*
 * Creates the local analytics and notification services and hands each to its engine system.
 * Analytics is given the device's data folder; notifications get the address of
 * KeyValueStore::Shared, not a store fetched here, and the openedByNotification option.
 */
#include "app/LocalServices.h"

#include <memory>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/notifications/NotificationSystem.h"
#include "platform/store/KeyValueStore.h"

namespace app {

void InstallLocalServices(platform::Engine& engine, const Options& options) {
    engine.System<platform::AnalyticsSystem>().Use(
        std::make_unique<platform::LocalAnalyticsService>(platform::Device::DataFolder()));
    engine.System<platform::NotificationSystem>().Use(
        std::make_unique<platform::LocalNotificationService>(&platform::KeyValueStore::Shared,
                                                             options.openedByNotification));
}

}  // namespace app
