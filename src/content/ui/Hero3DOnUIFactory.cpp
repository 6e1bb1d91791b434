#include "content/ui/Hero3DOnUIFactory.h"

#include "content/battle/UnitCatalogue.h"
#include "content/battle/UnitLookTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "ui/Hero3DOnUI.h"

namespace content::ui {
namespace {

// Far beyond the battle camera's far plane, so even a camera drawing every layer misses it.
constexpr glm::vec3 STAGE_POSITION{0.0f, -500.0f, 0.0f};

}  // namespace

Hero3DOnUI& BuildHero3DOnUI(platform::Scene& scene, const UnitCatalogue& catalogue) {
    platform::SceneObject& stage = scene.CreateObject("Hero3DOnUI");
    stage.transform().SetPosition(STAGE_POSITION);
    Hero3DOnUI& hero = stage.AddComponent<Hero3DOnUI>();
    platform::Engine& engine = stage.engine();
    for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
        const UnitKindData* kind = catalogue.Find(type);
        if (kind == nullptr) {
            continue;
        }
        auto& looks = type == MonsterType::Melee ? hero.meleeLooks : hero.rangedLooks;
        for (size_t level = 0; level < kind->looks.size(); ++level) {
            looks.push_back(UnitLookTemplates::UnitLook(engine, type, static_cast<int>(level),
                                                        kind->looks[level]));
        }
    }
    hero.arrMeleeAC.resize(hero.meleeLooks.size());
    hero.arrRangedAC.resize(hero.rangedLooks.size());

    // The figures face +z: the camera looks back at them from in front, a little above.
    platform::SceneObject& cameraObject = scene.CreateObject("Hero3DCamera");
    cameraObject.transform().SetPosition(STAGE_POSITION + glm::vec3(0.0f, 1.5f, 3.5f));
    cameraObject.transform().SetEulerAngles({11.0f, 180.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = 30.0f;
    camera.nearPlane = 0.5f;
    camera.farPlane = 20.0f;
    camera.clearColour = {0.0f, 0.0f, 0.0f, 0.0f};
    camera.cullingMask = 1u << Hero3DOnUI::LAYER;
    // Each popup sizes the picture to its image (ShowIn); the detail stays the largest's.
    camera.targetSize = {Hero3DOnUI::MAX_PICTURE_PIXELS, Hero3DOnUI::MAX_PICTURE_PIXELS};
    camera.detailHeight = Hero3DOnUI::MAX_PICTURE_PIXELS;
    hero.heroCamera = platform::Ref<platform::Camera>(&camera);
    return hero;
}

}  // namespace content::ui
