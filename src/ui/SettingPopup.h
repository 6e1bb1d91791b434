#pragma once

#include <glm/vec3.hpp>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "ui/SwapImageToggle.h"

// The vibration, sound and music switches on a panel that slides down from above the screen.
// The stored settings are the source of truth: the switches copy them at start and write
// them back, telling the audio manager at once, on every click.
class SettingPopup : public Corvane::Singleton<SettingPopup> {
public:
    static constexpr float ANIM_TIME = 0.4f;
    // How far above its place the panel waits while closed.
    static constexpr float SLIDE_HEIGHT = 500.0f;

    platform::Ref<platform::SceneObject> popup;
    platform::Ref<platform::SceneObject> toggleGroup;
    platform::Ref<Corvane::SwapImageToggle> vibrationToggle;
    platform::Ref<Corvane::SwapImageToggle> soundToggle;
    platform::Ref<Corvane::SwapImageToggle> musicToggle;  // may be absent
    glm::vec3 tgLocalPos{0.0f};
    platform::Tween showTween;
    platform::Tween hideTween;

    void ShowPopup();
    void HidePopup();

    void OnStart() override;
};
