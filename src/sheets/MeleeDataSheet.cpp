#include "sheets/MeleeDataSheet.h"

#include <cstdint>
#include <stdexcept>
#include <string>

std::shared_ptr<MeleeDataSheet::Dictionary>& MeleeDataSheet::Installed() {
    static std::shared_ptr<Dictionary> table = std::make_shared<Dictionary>();
    return table;
}

MeleeDataSheet MeleeDataSheet::Get(int32_t level) {
    const Dictionary& table = *Installed();
    auto row = table.find(level);
    if (row == table.end()) {
        throw std::out_of_range("the melee sheet has no row for level " + std::to_string(level));
    }
    return row->second;
}

std::shared_ptr<MeleeDataSheet::Dictionary> MeleeDataSheet::GetDictionary() {
    return Installed();
}

void MeleeDataSheet::SetDictionary(std::shared_ptr<Dictionary> table) {
    Installed() = table ? std::move(table) : std::make_shared<Dictionary>();
}

void to_json(nlohmann::ordered_json& j, const MeleeDataSheet& row) {
    j = nlohmann::ordered_json{{"level", row.level}, {"hp", row.hp}, {"damage", row.damage}};
}

void from_json(const nlohmann::ordered_json& j, MeleeDataSheet& row) {
    const nlohmann::ordered_json& level = j.at("level");
    if (!level.is_number_integer()) {
        throw nlohmann::ordered_json::type_error::create(
            302, std::string("level must be an integer, but is ") + level.type_name(), &level);
    }
    auto value = level.get<int64_t>();
    if (level.is_number_unsigned() ? level.get<uint64_t>() > INT32_MAX
                                   : value < INT32_MIN || value > INT32_MAX) {
        throw nlohmann::ordered_json::out_of_range::create(
            406, "level " + level.dump() + " does not fit", &level);
    }
    row.level = static_cast<int32_t>(value);
    row.hp = j.at("hp").get<Tabulix::EncryptedLong>();
    row.damage = j.at("damage").get<Tabulix::EncryptedInt>();
}
