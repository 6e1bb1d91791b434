#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"
#include "services/AudioManager.h"

// The base of the popups that belong to a HUD button: opening grows the panel out of the
// button and glides it to its place while a dark backdrop fades in; closing shrinks it back
// into the button. T is the popup class itself, so each popup is its own singleton.
template <class T>
class HideToButtonPopup : public Corvane::Singleton<T> {
public:
    platform::Ref<platform::ui::Button> startButton;
    platform::Ref<platform::SceneObject> root;
    platform::Ref<platform::ui::Image> background;
    // The panel's world position as laid out; taken on the first Show and kept.
    std::optional<glm::vec3> startPos;

    static constexpr float ANIM_TIME = 0.3f;

    // An override calls the base first, then adds its own steps.
    virtual void Show() {
        if (!root) {
            return;
        }
        platform::Transform& panel = root->transform();
        if (!startPos) {
            startPos = panel.Position();
        }
        if (background) {
            background->sceneObject().SetActive(true);
        }
        root->SetActive(true);
        if (background) {
            platform::ui::UITweens::Fade(*background, 0.9f, ANIM_TIME);
        }
        panel.SetPosition(ButtonPosition());
        platform::Tweens::Move(panel, *startPos, ANIM_TIME);
        panel.SetLocalScale(glm::vec3(0.0f));
        platform::Tweens::Scale(panel, 1.0f, ANIM_TIME);
    }

    virtual void Hide() {
        if (background) {
            platform::Ref<platform::SceneObject> backdrop(&background->sceneObject());
            platform::ui::UITweens::Fade(*background, 0.0f, ANIM_TIME)
                .SetEase(platform::Ease::InQuad)
                .OnComplete([backdrop] {
                    if (backdrop) {
                        backdrop->SetActive(false);
                    }
                });
        }
        if (!root) {
            return;
        }
        platform::Transform& panel = root->transform();
        platform::Tweens::Move(panel, ButtonPosition(), ANIM_TIME).SetEase(platform::Ease::InQuad);
        platform::Ref<platform::SceneObject> shown = root;
        platform::Tweens::Scale(panel, 0.0f, ANIM_TIME)
            .SetEase(platform::Ease::InQuad)
            .OnComplete([shown] {
                if (shown) {
                    shown->SetActive(false);
                }
            });
    }

    // The close button: a click, then Hide through the virtual slot, so a popup's own
    // closing steps run too.
    virtual void CloseClick() {
        AudioManager::PlayClick();
        Hide();
    }

protected:
    // Where the panel comes from and goes back to: the button, or its own place without one.
    glm::vec3 ButtonPosition() const {
        if (startButton) {
            return startButton->transform().Position();
        }
        return startPos.value_or(root ? root->transform().Position() : glm::vec3(0.0f));
    }
};
