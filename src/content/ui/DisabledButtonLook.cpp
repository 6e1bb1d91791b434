/*
 * Remembers the colours of the graphics under a button at start, then polls the button's
 * interactable flag and repaints them when it changes.
 */
#include "content/ui/DisabledButtonLook.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace content::ui {

void DisabledButtonLook::OnStart() {
    for (platform::ui::Graphic* g :
         sceneObject().GetComponentsInChildren<platform::ui::Graphic>(true)) {
        parts_.push_back({platform::Ref<platform::ui::Graphic>(g), g->color});
    }
    // Run at once so a button that starts disabled is grey without waiting for the next update.
    OnUpdate();
}

void DisabledButtonLook::OnUpdate() {
    platform::ui::Button* button = sceneObject().GetComponent<platform::ui::Button>();
    // Without a button the graphics count as enabled.
    bool enabled = button == nullptr || button->interactable;
    if (enabled != shownEnabled_) {
        Apply(enabled);
    }
}

void DisabledButtonLook::Apply(bool enabled) {
    shownEnabled_ = enabled;
    for (const Part& p : parts_) {
        if (!p.graphic) {
            continue;
        }
        if (enabled) {
            p.graphic->color = p.colour;
        } else {
            // Grey of the same brightness, a little darker.
            float grey = (p.colour.r * 0.3f + p.colour.g * 0.59f + p.colour.b * 0.11f) * 0.8f;
            // Example: orange (1, 0.5, 0) gives (0.3 + 0.295) * 0.8 = 0.476 in the three colour
            // channels; alpha is kept.
            p.graphic->color = {grey, grey, grey, p.colour.a};
        }
    }
}

}  // namespace content::ui
