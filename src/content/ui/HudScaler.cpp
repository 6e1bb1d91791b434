/*
 * Checks the canvas size on start and on every update, and rescales the bands only when it
 * changed, so the bands need to be filled in before the first check that sees a real size.
 */
#include "content/ui/HudScaler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace content::ui {
namespace {

constexpr float PHONE_ASPECT =
    platform::ui::UISystem::CANVAS_HEIGHT / platform::ui::UISystem::CANVAS_WIDTH;
// Reached on a square screen and kept on anything wider.
constexpr float WIDE_SCALE = 4.0f / 3.0f;

}  // namespace

float HudScaler::ScaleFor(glm::vec2 canvasSize) {
    if (canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) {
        return 1.0f;
    }
    float aspect = canvasSize.y / canvasSize.x;
    // Falls linearly with the aspect: at 16:9 t is 0 and the scale 1, at about 1.39 t is 0.5 and
    // the scale about 1.17, and at 1 or below it stays at 4/3.
    float t = std::clamp((PHONE_ASPECT - aspect) / (PHONE_ASPECT - 1.0f), 0.0f, 1.0f);
    return 1.0f + (WIDE_SCALE - 1.0f) * t;
}

void HudScaler::OnStart() {
    Apply();
}

void HudScaler::OnUpdate() {
    Apply();
}

void HudScaler::Apply() {
    auto* ui = engine().FindSystem<platform::ui::UISystem>();
    if (ui == nullptr) {
        return;
    }
    glm::vec2 canvas = ui->CanvasSize();
    if (canvas == applied_) {
        return;
    }
    applied_ = canvas;
    float k = ScaleFor(canvas);
    for (const platform::Ref<platform::ui::RectTransform>& band : bands) {
        if (!band) {
            continue;
        }
        // The bands span their parent's width: this much narrower, grown by k, fills it.
        float width = band->ParentRect() != nullptr ? band->ParentRect()->Size().x : canvas.x;
        // With a parent 1440 wide and k = 4/3 the delta is -360: laid out at 1080, drawn at 1440.
        band->Resize({width / k - width, band->sizeDelta.y});
        band->transform().SetLocalScale({k, k, 1.0f});
    }
}

}  // namespace content::ui
