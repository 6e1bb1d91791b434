#pragma once

#include <memory>

#include "platform/analytics/IAnalyticsService.h"
#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;
class ScriptedAnalyticsService;

// The engine's analytics service, and the per-frame point where its background answers reach
// the main thread. It starts with a scripted service that answers Available and keeps events
// in memory; the program installs the real one before the first scene starts.
class AnalyticsSystem : public EngineSystem {
public:
    explicit AnalyticsSystem(Engine& engine);

    IAnalyticsService& Service() { return *service_; }
    // A check still open on the service it replaces is never answered.
    void Use(std::unique_ptr<IAnalyticsService> service);
    // The scripted service while no other is in use, else nullptr (tests).
    ScriptedAnalyticsService* Scripted() const { return scripted_; }

    void OnBeginFrame(Engine& engine) override;

private:
    std::unique_ptr<IAnalyticsService> service_;
    ScriptedAnalyticsService* scripted_ = nullptr;
};

}  // namespace platform
