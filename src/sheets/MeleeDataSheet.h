#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "sheets/EncryptedInt.h"
#include "sheets/EncryptedLong.h"
#include "sheets/StatTable.h"

// One row of the melee stat sheet, and the class-level melee table.
struct MeleeDataSheet {
    using Table = StatTable<MeleeDataSheet>;
    using Dictionary = std::map<int32_t, MeleeDataSheet>;

    // 0-based unit level; the key of the table.
    int32_t level = 0;
    // Maximum hit points of a unit of this level.
    Tabulix::EncryptedLong hp;
    // Damage of one hit.
    Tabulix::EncryptedInt damage;

    // The row of `level`; std::out_of_range when the table has none.
    static MeleeDataSheet Get(int32_t level);
    // The installed table itself; a later load installs a new one and leaves this one alone.
    static std::shared_ptr<Dictionary> GetDictionary();
    static void SetDictionary(std::shared_ptr<Dictionary> table);
};

// Plain numbers in JSON; "level", "hp" and "damage" are all required.
void to_json(nlohmann::ordered_json& j, const MeleeDataSheet& row);
void from_json(const nlohmann::ordered_json& j, MeleeDataSheet& row);
