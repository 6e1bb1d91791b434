/*
 * Reads the unit templates from JSON into UnitKindData records, in file order. FromJson checks
 * each field as it reads it, through OneOf, Text and PositiveFloat, and reports a fault with the
 * entry's path, such as units[1].looks[0]. Rules that span several entries, such as one template
 * per kind or enough projectile entries, are not checked here but in
 * BattleDataValidator::ValidateUnits.
 */
#include "content/battle/UnitCatalogue.h"

#include <algorithm>
#include <array>

namespace content {
namespace {

using Json = platform::JsonAsset::Json;

// TypeOf derives the kind from the start of these names, so a new melee class has to begin with
// "Melee".
constexpr std::array<const char*, 4> UNIT_CLASSES = {"MeleeHero", "MeleeSuperHero", "RangedHero",
                                                     "RangedSuperHero"};
// UnitLookTemplates.cpp compares against the same names when it adds the driver; a name added only
// here would pass loading and throw when the look is built.
constexpr std::array<const char*, 4> DRIVERS = {"HeroActionController", "GenericActionController",
                                                "SuperHeroActionController",
                                                "LongHandMonsterActionController"};
// ProjectileTemplates::Get has one branch for each of these names.
constexpr std::array<const char*, 4> PROJECTILES = {"SimpleBullet", "Arrow", "FireArrow",
                                                    "LightningBall"};

// Reads a text that must equal one of the allowed names exactly, case included. On a mismatch the
// message lists the choices, so the designer sees the valid names without opening the code.
template <size_t N>
std::string OneOf(const platform::JsonAsset& asset, const Json& object, const std::string& entry,
                  const std::string& field, const std::array<const char*, N>& allowed) {
    const Json& value = asset.Member(object, entry, field);
    if (!value.is_string()) {
        asset.Fail(entry, field, "must be a text");
    }
    std::string text = value.get<std::string>();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return text == a; })) {
        std::string list;
        for (const char* a : allowed) {
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        asset.Fail(entry, field, "\"" + text + "\" is not one of " + list);
    }
    return text;
}

// Rejects an empty text as well as a value of another type.
std::string Text(const platform::JsonAsset& asset, const Json& object, const std::string& entry,
                 const std::string& field) {
    const Json& value = asset.Member(object, entry, field);
    if (!value.is_string() || value.get<std::string>().empty()) {
        asset.Fail(entry, field, "must be a text that is not empty");
    }
    return value.get<std::string>();
}

float PositiveFloat(const platform::JsonAsset& asset, const Json& object, const std::string& entry,
                    const std::string& field) {
    const Json& value = asset.Member(object, entry, field);
    // Written as a negated "above 0" so that a NaN, for which every comparison is false, is
    // refused along with 0 and negative numbers.
    if (!value.is_number() || !(value.get<double>() > 0.0)) {
        asset.Fail(entry, field, "must be a number above 0");
    }
    return value.get<float>();
}

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test: "MeleeSuperHero" is Melee, "RangedHero" is Ranged. Any other text would also become
// Ranged, so the class must have passed OneOf first.
MonsterType TypeOf(const std::string& unitClass) {
    return unitClass.rfind("Melee", 0) == 0 ? MonsterType::Melee : MonsterType::Ranged;
}

}  // namespace

UnitCatalogue UnitCatalogue::Load(const std::filesystem::path& file) {
    return FromJson(platform::JsonAsset::Load(file));
}

UnitCatalogue UnitCatalogue::FromJson(const platform::JsonAsset& asset) {
    UnitCatalogue catalogue;
    const Json& units = asset.Array(asset.Root(), "", "units");
    for (size_t i = 0; i < units.size(); ++i) {
        std::string entry = "units[" + std::to_string(i) + "]";
        const Json& unit = units[i];
        // Checked before the fields are read, so that a stray number or text in the array is
        // reported as such.
        if (!unit.is_object()) {
            asset.Fail(entry, "", "must be an object");
        }
        UnitKindData kind;
        kind.unitClass = OneOf(asset, unit, entry, "class", UNIT_CLASSES);
        kind.type = TypeOf(kind.unitClass);
        kind.objectName = Text(asset, unit, entry, "name");
        kind.speed = PositiveFloat(asset, unit, entry, "speed");
        kind.attackRange = PositiveFloat(asset, unit, entry, "attackRange");
        const Json& looks = asset.Array(unit, entry, "looks");
        for (size_t l = 0; l < looks.size(); ++l) {
            std::string lookEntry = entry + ".looks[" + std::to_string(l) + "]";
            if (!looks[l].is_object()) {
                asset.Fail(lookEntry, "", "must be an object");
            }
            // The position in this list is the unit's level, so the order in the file matters.
            kind.looks.push_back({Text(asset, looks[l], lookEntry, "name"),
                                  OneOf(asset, looks[l], lookEntry, "driver", DRIVERS)});
        }
        // May be left out, which leaves the list empty; ValidateUnits then insists on one entry
        // per look for ranged units.
        if (unit.contains("customDatas")) {
            const Json& datas = asset.Array(unit, entry, "customDatas");
            for (size_t d = 0; d < datas.size(); ++d) {
                std::string dataEntry = entry + ".customDatas[" + std::to_string(d) + "]";
                if (!datas[d].is_object()) {
                    asset.Fail(dataEntry, "", "must be an object");
                }
                kind.customDatas.push_back(
                    {OneOf(asset, datas[d], dataEntry, "bulletPrefab", PROJECTILES),
                     OneOf(asset, datas[d], dataEntry, "specialBulletPrefab", PROJECTILES)});
            }
        }
        catalogue.kinds.push_back(std::move(kind));
    }
    return catalogue;
}

// The pointer leads into the kinds vector and is valid only while the catalogue lives and the
// vector is not changed.
const UnitKindData* UnitCatalogue::Find(MonsterType type) const {
    for (const UnitKindData& kind : kinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace content
