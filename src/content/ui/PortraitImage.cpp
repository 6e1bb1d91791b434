/*
 * Keeps a raw image supplied with its unit look's texture by asking the portrait store again at
 * activation and at every late update, so a change of size on screen reaches the store.
 */
#include "content/ui/PortraitImage.h"

#include "content/ui/UnitPortraits.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UISystem.h"

namespace content::ui {

void PortraitImage::Show(MonsterType type, int level) {
    type_ = type;
    level_ = level;
    // While inactive, the look is just remembered; OnActivate fetches it later, so a hidden image
    // takes no texture.
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

float PortraitImage::ScreenPixels() const {
    auto* ui = engine().FindSystem<platform::ui::UISystem>();
    const float pixels = ui != nullptr ? ui->DrawnPixels(sceneObject()) : 0.0f;
    return pixels > 0.0f ? pixels : static_cast<float>(UnitPortraits::PICTURE_SIZE.x);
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
