#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "records/MonsterType.h"

namespace platform::ui {
class RawImage;
}  // namespace platform::ui

namespace content::ui {

class UnitPortraits;

// Puts a unit look's portrait into the raw image beside it, asked for each frame the image
// is shown at the size the screen shows it; a hidden image holds none, so the portraits can
// let a picture go without any image drawing it afterwards.
class PortraitImage : public platform::Component {
public:
    platform::Ref<UnitPortraits> portraits;
    platform::Ref<platform::ui::RawImage> image;

    void Show(MonsterType type, int level);
    // The image's size on screen in drawn pixels (UISystem::DrawnPixels); the photograph's
    // own without a UI.
    float ScreenPixels() const;

    void OnActivate() override { Refresh(); }
    void OnLateUpdate() override { Refresh(); }
    void OnDeactivate() override;

private:
    void Refresh();

    MonsterType type_ = MonsterType::Melee;
    int level_ = -1;
};

}  // namespace content::ui
