/*
 * Carries one unit between memory and its stored JSON object. Reading overwrites just the members
 * that are present, so a partial record keeps what the target already held, and it throws on
 * anything but an object or on an unknown kind.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"
#include "records/MonsterType.h"
#include "records/MyVector2Int.h"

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

inline void from_json(const nlohmann::ordered_json& j, MonsterIngameData& d) {
    if (!j.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "a unit record must be an object",
                                                         &j);
    }
    if (auto it = j.find("type"); it != j.end()) {
        auto type = platform::JsonText::Integer<int32_t>(*it);
        // Tested before the cast, because casting 7, say, would give a MonsterType that matches no
        // enumerator. The level gets no such range test here.
        if (type != static_cast<int32_t>(MonsterType::Melee) &&
            type != static_cast<int32_t>(MonsterType::Ranged)) {
            throw nlohmann::ordered_json::out_of_range::create(
                406, "unit type " + it->dump() + " is no kind of unit", &*it);
        }
        d.type = static_cast<MonsterType>(type);
    }
    platform::JsonText::ReadInteger(j, "level", d.level);
    if (auto it = j.find("xzPos"); it != j.end()) {
        it->get_to(d.xzPos);
    }
}
