#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/IAppOpenAdLoader.h"
#include "platform/ads/IRewardedAdProvider.h"

// A rewarded-video SDK whose answers the test gives by hand, between frames.
class FakeRewardedAdProvider final : public platform::IRewardedAdProvider {
public:
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetUserId(const std::string& id) override { userId = id; }
    // Keeps the callback without calling it, so initialisation stays pending until
    // FinishInitialize.
    void InitializeSdk(std::function<void()> onInitialized) override {
        initializeCalls++;
        initialized = std::move(onInitialized);
    }
    void SetRewardedAdEvents(platform::RewardedAdEvents e) override { events = std::move(e); }
    void LoadRewardedAd(const std::string& adUnitId) override { loads.push_back(adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return ready && adUnitId == readyUnit;
    }
    // Showing uses up the loaded ad: readiness drops at once and returns only with another
    // AnswerLoaded. No event fires here.
    void ShowRewardedAd(const std::string& adUnitId) override {
        shows.push_back(adUnitId);
        ready = false;
    }

    // Scripted answers.
    void FinishInitialize() { initialized(); }
    // Readiness is set before the event fires, so a handler that asks at once already finds the ad
    // ready.
    void AnswerLoaded() {
        ready = true;
        readyUnit = loads.back();
        events.onLoaded(readyUnit);
    }
    void AnswerLoadFailed(const std::string& code) { events.onLoadFailed(loads.back(), code); }
    void EarnReward() { events.onRewardEarned(shows.back(), platform::AdReward{"coins", 1}); }
    void Dismiss() { events.onDismissed(shows.back()); }
    void FailDisplay() { events.onDisplayFailed(shows.back(), "DISPLAY_FAILED"); }

    std::string sdkKey;
    std::string userId;
    int initializeCalls = 0;
    std::function<void()> initialized;
    platform::RewardedAdEvents events;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    bool ready = false;
    std::string readyUnit;
};

// An app-open SDK that keeps the request until the test answers it.
class FakeAppOpenAdLoader final : public platform::IAppOpenAdLoader {
public:
    // Only the newest callback is kept; a second load before an answer replaces the first one.
    void Load(const std::string& adUnitId, platform::ScreenOrientation o,
              std::function<void(platform::AppOpenAdAnswer)> onAnswer) override {
        requests.push_back(adUnitId);
        orientation = o;
        answer = std::move(onAnswer);
    }
    void AnswerLoaded() {
        answer(platform::AppOpenAdAnswer{platform::AppOpenAd{requests.back(), orientation}, ""});
    }
    // A failure carries no ad and a message, while AnswerLoaded carries an ad and an empty
    // message.
    void AnswerError(const std::string& message) {
        answer(platform::AppOpenAdAnswer{std::nullopt, message});
    }

    std::vector<std::string> requests;
    platform::ScreenOrientation orientation = platform::ScreenOrientation::Landscape;
    std::function<void(platform::AppOpenAdAnswer)> answer;
};
