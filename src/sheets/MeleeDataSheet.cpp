/*
 * Connects the melee row type to its own installed table and converts rows to and from
 * plain-number JSON.
 */
#include "sheets/MeleeDataSheet.h"

MeleeDataSheet MeleeDataSheet::Get(int32_t level) {
    return Table::Get(level, "melee");
}

std::shared_ptr<MeleeDataSheet::Dictionary> MeleeDataSheet::GetDictionary() {
    return Table::GetDictionary();
}

void MeleeDataSheet::SetDictionary(std::shared_ptr<Dictionary> table) {
    Table::SetDictionary(std::move(table));
}

void to_json(nlohmann::ordered_json& j, const MeleeDataSheet& row) {
    j = nlohmann::ordered_json{{"level", row.level}, {"hp", row.hp}, {"damage", row.damage}};
}

void from_json(const nlohmann::ordered_json& j, MeleeDataSheet& row) {
    // Used instead of get<int32_t>, which would quietly cut a level of 2.7 down to 2.
    row.level = ReadSheetLevel(j);
    row.hp = j.at("hp").get<Tabulix::EncryptedLong>();
    row.damage = j.at("damage").get<Tabulix::EncryptedInt>();
}
