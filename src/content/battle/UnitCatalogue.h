#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/JsonAsset.h"
#include "records/MonsterType.h"

namespace content {

// One level's look: the figure's name and the animation driver it uses.
struct LookData {
    std::string name;
    // "HeroActionController", "GenericActionController", "SuperHeroActionController" or
    // "LongHandMonsterActionController".
    std::string driver;
};

// The projectiles of one level of a ranged unit: "SimpleBullet", "Arrow", "FireArrow" or
// "LightningBall".
struct ProjectileChoice {
    std::string bulletPrefab;
    std::string specialBulletPrefab;
};

// The designer's numbers of one unit template.
struct UnitKindData {
    MonsterType type = MonsterType::Melee;
    // "MeleeHero", "MeleeSuperHero", "RangedHero" or "RangedSuperHero".
    std::string unitClass;
    // The template object's name; pictures of the unit are named after it.
    std::string objectName;
    float speed = 1.0f;
    float attackRange = 1.0f;
    std::vector<LookData> looks;
    std::vector<ProjectileChoice> customDatas;
};

// The unit templates' data asset (units.json).
struct UnitCatalogue {
    static constexpr const char* ASSET_FILE = "units.json";

    std::vector<UnitKindData> kinds;

    // DataError naming the file, the entry and the field on bad data.
    static UnitCatalogue Load(const std::filesystem::path& file);
    static UnitCatalogue FromJson(const platform::JsonAsset& asset);
    // The first kind of that type, or nullptr.
    const UnitKindData* Find(MonsterType type) const;
};

}  // namespace content
