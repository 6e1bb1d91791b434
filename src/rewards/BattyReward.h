#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Camera;
class SceneObject;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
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

    // --- Scene wiring -------------------------------------------------------------------
    // The dimmed backdrop under the popup, as the other popups have.
    platform::Ref<platform::ui::Image> background;
    // The bat is drawn as a picture in the UI, over the HUD it flies past and under every
    // popup: its drawables are on LAYER, which only batCamera draws, into batPicture.
    platform::Ref<platform::Camera> batCamera;
    platform::Ref<platform::ui::RawImage> batPicture;
    static constexpr int LAYER = 9;
    // World units batCamera's picture spans, at BAT_CAMERA_DISTANCE from the bat.
    static constexpr float PICTURE_WORLD_SIZE = 3.4f;
    static constexpr float BAT_CAMERA_DISTANCE = 8.0f;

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
    // batCamera looks at the bat as the battle camera does; batPicture covers the bat on
    // screen at the size the battle camera would show it.
    void PhotographBat(const platform::Camera& battle, glm::vec2 canvasPoint);
};
