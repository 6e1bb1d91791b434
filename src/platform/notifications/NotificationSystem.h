#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/notifications/INotificationService.h"

namespace platform {

class Engine;
class ScriptedNotificationService;

// The engine's notification service. It starts with a scripted one in memory; the program
// installs the real one before the first scene starts.
class NotificationSystem : public EngineSystem {
public:
    explicit NotificationSystem(Engine& engine);

    INotificationService& Service() { return *service_; }
    void Use(std::unique_ptr<INotificationService> service);
    // The scripted service while no other is in use, else nullptr (tests).
    ScriptedNotificationService* Scripted() const { return scripted_; }

private:
    std::unique_ptr<INotificationService> service_;
    ScriptedNotificationService* scripted_ = nullptr;
};

}  // namespace platform
