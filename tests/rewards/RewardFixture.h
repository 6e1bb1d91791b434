#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/time/UtcClock.h"
#include "platform/ui/Text.h"
#include "services/FakeAdProviders.h"

// The game scene with the HUD on a UTC clock that moves only when told, and a rewarded-video
// SDK whose answers the test gives.
class RewardFixture : public HudFixture {
protected:
    static constexpr int64_t SECOND = platform::UtcClock::TICKS_PER_SECOND;
    static constexpr int64_t MINUTE = 60 * SECOND;
    static constexpr int64_t HOUR = 60 * MINUTE;
    // 2026-01-01 00:00 UTC.
    static constexpr int64_t NOW = platform::UtcClock::UNIX_EPOCH_TICKS + 1'767'225'600 * SECOND;

    // The scene on `saved`, with a video loaded and ready when asked.
    void StartWith(UserData saved, bool videoReady = false) {
        StartWithVideo(std::move(saved), videoReady);
    }
    // Opens a popup through its HUD icon and waits until it has slid into place.
    void Open(const std::string& iconGroup) {
        ASSERT_TRUE(Click(iconGroup + "/button")) << iconGroup << " is not on the HUD";
        StepSeconds(0.5);
    }
    // The player watches the video to its end; the reward lands a few frames later.
    void WatchToTheEnd() {
        ASSERT_FALSE(sdk->shows.empty()) << "no video was shown";
        sdk->EarnReward();
        sdk->Dismiss();
        driver->Step(4);
    }
    std::string Toast() { return Shown("toastText") ? hud().toastText->text : ""; }
    // The analytics service received this event (the manager sends one a frame).
    bool Sent(const std::string& name, std::vector<platform::AnalyticsParameter> parameters) {
        driver->Step(8);
        platform::ScriptedAnalyticsService* analytics =
            engine().System<platform::AnalyticsSystem>().Scripted();
        platform::ScriptedAnalyticsService::Event expected{name, std::move(parameters)};
        return analytics != nullptr &&
               std::find(analytics->Events().begin(), analytics->Events().end(), expected) !=
                   analytics->Events().end();
    }
    static std::vector<MonsterIngameData> AddedUnits(const UserData& before) {
        const std::vector<MonsterIngameData>& now = UserData::Cache()->units;
        return {now.begin() + static_cast<std::ptrdiff_t>(before.units.size()), now.end()};
    }

    platform::UtcClock::Manual clock{NOW};
};
