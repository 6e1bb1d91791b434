#include "content/ui/PortraitImage.h"

#include <algorithm>

#include "content/ui/UnitPortraits.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace content::ui {

void PortraitImage::Show(MonsterType type, int level) {
    type_ = type;
    level_ = level;
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

float PortraitImage::ScreenPixels() const {
    const auto* rect = sceneObject().GetComponent<platform::ui::RectTransform>();
    auto* ui = engine().FindSystem<platform::ui::UISystem>();
    if (rect == nullptr || ui == nullptr) {
        return static_cast<float>(UnitPortraits::PICTURE_SIZE.x);
    }
    const glm::vec2 size = rect->Size();
    const glm::vec3 scale = transform().LossyScale();
    const float grown = std::max({1.0f, scale.x, scale.y});
    const float unitsPerPixel = ui->PixelsToCanvas(1.0f);
    if (unitsPerPixel <= 0.0f) {
        return static_cast<float>(UnitPortraits::PICTURE_SIZE.x);
    }
    return std::max(size.x, size.y) * grown / unitsPerPixel;
}

void PortraitImage::Refresh() {
    if (!image) {
        return;
    }
    image->texture = portraits && level_ >= 0 ? portraits->Get(type_, level_, ScreenPixels())
                                              : platform::TargetHandle{};
}

void PortraitImage::OnDeactivate() {
    if (image) {
        image->texture = {};
    }
}

}  // namespace content::ui
