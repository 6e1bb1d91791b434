#pragma once

#include <cstdint>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace platform

// The bonus bat: released after some level ends, it flies to and fro over the field until
// the next fight starts; tapping it opens a popup that pays twelve level rewards for a
// rewarded video. Its objects are built and wired by the scene content.
class BattyReward : public Corvane::Singleton<BattyReward> {
public:
    platform::Ref<platform::SceneObject> battyGO;
    platform::Ref<platform::SceneObject> battyClickButton;
    platform::Ref<platform::ui::Text> coin;
    platform::Ref<platform::SceneObject> popup;
    static constexpr float ANIM_TIME = 0.2f;
    static constexpr int64_t RATIO = 12;
    platform::Tween battyGOTween;

    // The flight: world x from FLIGHT_FROM_X to FLIGHT_TO_X and back, each way this long.
    static constexpr float FLIGHT_FROM_X = -5.0f;
    static constexpr float FLIGHT_TO_X = 5.0f;
    static constexpr float FLIGHT_TIME = 10.0f;

    // Releases the bat; a flight in progress goes on as it is.
    void ShowBattyGO();
    // Ends the flight and hides the bat.
    void StopBattyGO();
    // Opens the popup (the bat's tap target).
    void Show();
    // Closes the popup.
    void Hide();
    // Offers the video (the popup's video button); closes the popup either way.
    void ShowVideo();
    // The video's reward: RATIO level rewards of coins.
    void GetBattyReward();

    // Keeps the tap target over the bat on screen, after this frame's tweens have moved it.
    void OnLateUpdate() override;

private:
    void FollowBat();
};
