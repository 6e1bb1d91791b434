#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "records/MonsterType.h"
#include "units/HeroActionType.h"

namespace platform {
class Camera;
namespace ui {
class RawImage;
}  // namespace ui
}  // namespace platform

class ActionController;

// The 3D unit figures that popups show: one figure per kind and level, standing far from the
// battlefield on a layer only its own camera draws. That camera renders into a picture that
// the popups' raw images show.
class Hero3DOnUI : public Corvane::Singleton<Hero3DOnUI> {
public:
    static constexpr float ROTATE_SPEED = 90.0f;
    // The drawables' layer of the figures; the battle camera leaves it out.
    static constexpr int LAYER = 8;
    // The largest picture of the figure, a side in pixels; its detail is always this one's.
    static constexpr int MAX_PICTURE_PIXELS = 512;

    // One figure per unit level (index = 0-based level); each is made the first time it is
    // shown, so the scene starts without building every look.
    std::vector<platform::Ref<ActionController>> arrMeleeAC;
    std::vector<platform::Ref<ActionController>> arrRangedAC;
    platform::Ref<ActionController> ac;
    bool activeRotate = false;

    // --- Scene wiring -------------------------------------------------------------------
    // The looks with their animation drivers, one per level.
    std::vector<platform::TemplateRef> meleeLooks;
    std::vector<platform::TemplateRef> rangedLooks;
    // Looks at the figures from in front; draws only LAYER.
    platform::Ref<platform::Camera> heroCamera;

    void SetHero(MonsterType type, int level, bool activeRotate, HeroActionType heroActionType);
    // Shows the figure's picture in `image`, drawn at the pixels the image covers on this
    // screen (whole steps of 32, at most MAX_PICTURE_PIXELS): what a smaller screen shows
    // smaller holds less.
    void ShowIn(platform::ui::RawImage& image);

    void OnCreate() override;
    void OnUpdate() override;

private:
    platform::Ref<ActionController> Figure(MonsterType type, int level);
};
