/*
 * Owns the analytics service in use, which is never null: the constructor installs one, and Use
 * rejects an empty pointer before it changes anything.
 */
#include "platform/analytics/AnalyticsSystem.h"

#include <stdexcept>

#include "platform/analytics/ScriptedAnalyticsService.h"

namespace platform {

AnalyticsSystem::AnalyticsSystem(Engine& /*engine*/) {
    Use(std::make_unique<ScriptedAnalyticsService>());
}

void AnalyticsSystem::Use(std::unique_ptr<IAnalyticsService> service) {
    if (!service) {
        throw std::invalid_argument("AnalyticsSystem::Use: no service");
    }
    // Must come before the move, which leaves service empty.
    scripted_ = dynamic_cast<ScriptedAnalyticsService*>(service.get());
    service_ = std::move(service);
}

void AnalyticsSystem::OnBeginFrame(Engine& /*engine*/) {
    service_->DeliverAnswers();
}

}  // namespace platform
