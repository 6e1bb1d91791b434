/*
 * Connects the ranged row type to its own installed table, separate from the melee one, and
 * converts its rows to and from plain-number JSON.
 */
#include "sheets/RangedDataSheet.h"

RangedDataSheet RangedDataSheet::Get(int32_t level) {
    return Table::Get(level, "ranged");
}

std::shared_ptr<RangedDataSheet::Dictionary> RangedDataSheet::GetDictionary() {
    return Table::GetDictionary();
}

void RangedDataSheet::SetDictionary(std::shared_ptr<Dictionary> table) {
    Table::SetDictionary(std::move(table));
}

void to_json(nlohmann::ordered_json& j, const RangedDataSheet& row) {
    j = nlohmann::ordered_json{{"level", row.level}, {"hp", row.hp}, {"damage", row.damage}};
}

void from_json(const nlohmann::ordered_json& j, RangedDataSheet& row) {
    row.level = ReadSheetLevel(j);
    // at throws when the key is absent, leaving row partly filled.
    row.hp = j.at("hp").get<Tabulix::EncryptedLong>();
    row.damage = j.at("damage").get<Tabulix::EncryptedInt>();
}
