/*
 * Holds one unit's kind, level and grid cell as plain data and converts it to and from JSON, with
 * the kind stored as its number.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "battle/MonsterType.h"
#include "battle/MyVector2Int.h"

// One unit of an army: the player's saved army or a level's enemy army.
struct MonsterIngameData {
    MonsterType type = MonsterType::Melee;
    int32_t level = 0;
    MyVector2Int xzPos;

    bool operator==(const MonsterIngameData&) const = default;
};

inline void to_json(nlohmann::ordered_json& j, const MonsterIngameData& d) {
    j = nlohmann::ordered_json{
        {"type", static_cast<int32_t>(d.type)}, {"level", d.level}, {"xzPos", d.xzPos}};
}

// A missing key leaves that member of d untouched, so a fresh record keeps its defaults. No check
// is made here that the kind and level exist; for a level list ValidateLevels does that.
inline void from_json(const nlohmann::ordered_json& j, MonsterIngameData& d) {
    // find on anything but an object just returns end(), so without this check a number or an
    // array would pass as a record of defaults.
    if (!j.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "a unit record must be an object",
                                                         &j);
    }
    if (auto it = j.find("type"); it != j.end()) {
        d.type = static_cast<MonsterType>(it->get<int32_t>());
    }
    if (auto it = j.find("level"); it != j.end()) {
        it->get_to(d.level);
    }
    if (auto it = j.find("xzPos"); it != j.end()) {
        it->get_to(d.xzPos);
    }
}
