/*
 * Wires three switches to the stored settings and slides their panel in and out by tweening its
 * local y. OnStart records the panel's resting position, which both slides measure from, so it has
 * to run before either of them. Each slide kills the opposite tween before it starts, and a
 * repeated call during the same slide does no more than play the click.
 */
#include "ui/SettingPopup.h"

#include "platform/tween/Tweens.h"
#include "player/SettingData.h"
#include "services/AudioManager.h"

void SettingPopup::OnStart() {
    if (toggleGroup) {
        tgLocalPos = toggleGroup->transform().LocalPosition();
    }
    // The switches may have shown their pictures already; each is refreshed after the copy.
    if (vibrationToggle) {
        vibrationToggle->isOn = SettingData::VibrationEnable();
        vibrationToggle->onValueChanged = [](bool value) {
            AudioManager::PlayClick();
            SettingData::VibrationEnable(value);
        };
        vibrationToggle->Refresh();
    }
    if (soundToggle) {
        soundToggle->isOn = SettingData::SoundEnable();
        soundToggle->onValueChanged = [](bool value) {
            AudioManager::PlayClick();
            SettingData::SoundEnable(value);
            AudioManager::SetSound(value);
        };
        soundToggle->Refresh();
    }
    if (musicToggle) {
        musicToggle->isOn = SettingData::MusicEnable();
        musicToggle->onValueChanged = [](bool value) {
            AudioManager::PlayClick();
            SettingData::MusicEnable(value);
            AudioManager::SetMusic(value);
        };
        musicToggle->Refresh();
    }
}

void SettingPopup::ShowPopup() {
    AudioManager::PlayClick();
    if (showTween.IsActive() || !popup || !toggleGroup) {
        return;
    }
    // A closing slide still running would hide the popup again at its end.
    hideTween.Kill();
    popup->SetActive(true);
    platform::Transform& panel = toggleGroup->transform();
    // The slide starts 500 above the resting place on every call, wherever the panel was: with a
    // resting y of 100 it is put at 600 and moves down to 100.
    panel.SetLocalPosition(tgLocalPos + glm::vec3(0.0f, SLIDE_HEIGHT, 0.0f));
    showTween = platform::Tweens::LocalMoveY(panel, tgLocalPos.y, ANIM_TIME)
                    .SetEase(platform::Ease::OutQuad);
}

void SettingPopup::HidePopup() {
    AudioManager::PlayClick();
    if (hideTween.IsActive() || !popup || !toggleGroup) {
        return;
    }
    // Both slides on one panel would pull it two ways.
    showTween.Kill();
    // The callback holds its own reference instead of `this` and tests it, because the object may
    // be gone when the slide ends 0.4 s later.
    platform::Ref<platform::SceneObject> shown = popup;
    hideTween = platform::Tweens::LocalMoveY(toggleGroup->transform(), tgLocalPos.y + SLIDE_HEIGHT,
                                             ANIM_TIME)
                    .SetEase(platform::Ease::InQuad)
                    .OnComplete([shown] {
                        if (shown) {
                            shown->SetActive(false);
                        }
                    });
}
