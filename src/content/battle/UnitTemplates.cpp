#include "content/battle/UnitTemplates.h"

#include <algorithm>

#include "content/battle/BattleEffects.h"
#include "content/battle/LookLibrary.h"
#include "content/battle/ProjectileTemplates.h"
#include "content/battle/UnitLookTemplates.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Text3D.h"
#include "platform/graphics/WorldImage.h"
#include "platform/physics/CapsuleCollider.h"
#include "units/MeleeHero.h"
#include "units/MeleeSuperHero.h"
#include "units/RangedHero.h"
#include "units/RangedSuperHero.h"

namespace content {
namespace {

// World units; a cell is 1 wide.
constexpr float BAR_WIDTH = 0.7f;
// Thick enough to read at a glance from the fight view.
constexpr float BAR_HEIGHT = 0.2f;
constexpr float LABEL_SIZE = 0.32f;
constexpr float MARKER_RADIUS = 0.36f;
// How far a look may reach from the middle of its cell (half a cell less a margin), so
// the widest figures of the high levels keep inside theirs.
constexpr float CELL_REACH = 0.42f;
// The player's bars in the side's blue; the enemy's turn red when placed.
constexpr glm::vec4 PLAYER_BAR{0.25f, 0.6f, 1.0f, 1.0f};

// What a unit template needs after Build has returned. The kind is a copy, so the template does
// not lean on the catalogue's lifetime.
struct Prepared {
    UnitKindData kind;
    std::vector<platform::TemplateRef> looks;
    std::vector<RangedHeroCustomData> customDatas;
    EffectTemplate levelUpFx;
    EffectTemplate hitFx;
};

// A class name that matches none of the tests, "MeleeHero" included, gives a MeleeHero, so a
// misspelt name does not fail here.
Monster& AddUnit(platform::SceneObject& root, const std::string& unitClass) {
    if (unitClass == "MeleeSuperHero") {
        return root.AddComponent<MeleeSuperHero>();
    }
    if (unitClass == "RangedHero") {
        return root.AddComponent<RangedHero>();
    }
    if (unitClass == "RangedSuperHero") {
        return root.AddComponent<RangedSuperHero>();
    }
    return root.AddComponent<MeleeHero>();
}

void BuildUnit(platform::SceneObject& root, const Prepared& p) {
    Monster& unit = AddUnit(root, p.kind.unitClass);
    unit.arrActionControllerPrefab = p.looks;
    unit.speed = p.kind.speed;
    unit.attackRange = p.kind.attackRange;
    unit.levelUpFx = p.levelUpFx;
    unit.hitFx = p.hitFx;

    // Projectiles and the long-hand strike find the unit through this volume.
    auto& body = root.AddComponent<platform::CapsuleCollider>();
    body.radius = 0.3f;
    body.height = 1.2f;
    // The centre is half the height, 1.2 / 2 = 0.6, so change the two together to keep the volume
    // standing on the ground.
    body.center = {0.0f, 0.6f, 0.0f};

    // The unit places its bar and label over the head of each level's look. Both stay well
    // inside a cell, so the units on neighbouring cells keep theirs apart.
    platform::SceneObject& bar = root.CreateChild("RootBar");
    auto& health = bar.AddComponent<platform::WorldImage>();
    health.size = {BAR_WIDTH, BAR_HEIGHT};
    health.colour = PLAYER_BAR;
    unit.rootBar = bar.ref();
    unit.healthBar = platform::Ref<platform::WorldImage>(&health);

    platform::SceneObject& levelGO = root.CreateChild("Level");
    auto& label = levelGO.AddComponent<platform::Text3D>();
    label.size = LABEL_SIZE;
    unit.levelGO = levelGO.ref();
    unit.levelText = platform::Ref<platform::Text3D>(&label);

    // A disc on the ground in the side's colour with a light rim, under the feet.
    platform::MeshCache& meshes = root.engine().System<platform::GraphicsSystem>().Meshes();
    platform::SceneObject& marker = root.CreateChild("SideMarker");
    marker.transform().SetLocalPosition({0.0f, 0.022f, 0.0f});
    auto& disc = marker.AddComponent<platform::MeshRenderer>(
        meshes.Cylinder(MARKER_RADIUS, 0.012f, 24), Monster::PLAYER_SIDE_COLOUR);
    disc.glow = 0.25f;
    platform::SceneObject& rim = marker.CreateChild("Rim");
    // Disc and rim are equally thick, so this drop of 0.006 keeps the rim's top below the disc's.
    // The rim shows as a ring of 0.04 and the two surfaces do not flicker against each other.
    rim.transform().SetLocalPosition({0.0f, -0.006f, 0.0f});
    rim.AddComponent<platform::MeshRenderer>(meshes.Cylinder(MARKER_RADIUS + 0.04f, 0.012f, 24),
                                             glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    // The unit is handed the disc and not the rim, so recolouring through this reference leaves
    // the rim white.
    unit.sideMarker = platform::Ref<platform::MeshRenderer>(&disc);

    // The cast also accepts classes derived from RangedHero. For other units the projectile list
    // stays unused and no start point is made.
    if (auto* ranged = dynamic_cast<RangedHero*>(&unit)) {
        ranged->customDatas = p.customDatas;
        platform::SceneObject& start = root.CreateChild("BulletStart");
        start.transform().SetLocalPosition({0.0f, 0.8f, 0.3f});
        ranged->defaultBulletStartPos = start.ref();
    }
}

}  // namespace

MonsterResource UnitTemplates::Build(platform::Engine& engine, const UnitCatalogue& catalogue) {
    LookLibrary::Register(engine);
    MonsterResource resource;
    for (const UnitKindData& kind : catalogue.kinds) {
        auto prepared = std::make_shared<Prepared>();
        prepared->kind = kind;
        for (size_t level = 0; level < kind.looks.size(); ++level) {
            int l = static_cast<int>(level);
            float driverScale =
                Monster::BASE_SCALE + Monster::SCALE_PER_LEVEL *
                                          static_cast<float>(std::min(l, Monster::SCALE_LEVEL_CAP));
            prepared->looks.push_back(UnitLookTemplates::UnitLook(
                engine, kind.type, l, kind.looks[level], CELL_REACH / driverScale));
        }
        for (const ProjectileChoice& choice : kind.customDatas) {
            prepared->customDatas.push_back(
                {ProjectileTemplates::Get(engine, choice.bulletPrefab),
                 ProjectileTemplates::Get(engine, choice.specialBulletPrefab)});
        }
        prepared->levelUpFx = BattleEffects::LevelUp(engine);
        prepared->hitFx = BattleEffects::Hit(engine);
        MonsterTemplate entry;
        entry.type = kind.type;
        entry.levelCount = static_cast<int>(kind.looks.size());
        entry.prefab = platform::MakeTemplate(
            kind.objectName,
            [prepared](platform::SceneObject& root) { BuildUnit(root, *prepared); });
        resource.datas.push_back(entry);
        std::vector<std::string>& avatars =
            kind.type == MonsterType::Melee ? resource.meleeAvatars : resource.rangedAvatars;
        if (avatars.empty()) {
            for (size_t level = 0; level < kind.looks.size(); ++level) {
                avatars.push_back(kind.objectName + "_" + std::to_string(level) + ".png");
            }
        }
    }
    return resource;
}

}  // namespace content
