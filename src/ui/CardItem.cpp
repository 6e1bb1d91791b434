/*
 * Fills one unit card in two parts: the portrait and name, which can be kept from an earlier call,
 * and the tint and numbers, which are refreshed on each call from the melee or ranged sheet.
 */
#include "ui/CardItem.h"

#include <cstdint>
#include <stdexcept>

#include "framework/Utils.h"
#include "sheets/MeleeDataSheet.h"
#include "sheets/RangedDataSheet.h"

namespace {

// Levels 0 to 13 have names; any other gives an empty string instead of reading outside the array.
std::string NameOf(const std::array<std::string, CardItem::NAME_COUNT>& names, int level) {
    return level >= 0 && level < CardItem::NAME_COUNT ? names[static_cast<size_t>(level)] : "";
}

}  // namespace

void CardItem::SetUI(int level, int maxLevelUnlocked, MonsterType type, bool cache) {
    bool ranged = type == MonsterType::Ranged;
    // With cache true, only the first call sets portrait and name, so a card reused for another
    // level or type must pass false.
    if (!isInitialized || !cache) {
        if (imgAvatar) {
            if (showAvatar) {
                showAvatar(*imgAvatar, type, level);
            } else {
                imgAvatar->texture = {};
            }
        }
        if (txtName) {
            txtName->text = NameOf(ranged ? rangerName : warriorName, level);
        }
        isInitialized = true;
    }
    std::string hp = "?";
    std::string damage = "?";
    if (maxLevelUnlocked < level) {
        if (imgAvatar) {
            imgAvatar->color = {0.0f, 0.0f, 0.0f, 1.0f};
        }
    } else {
        if (imgAvatar) {
            imgAvatar->color = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        // A level the sheet has no row for keeps "?" rather than a made-up number.
        try {
            int64_t rowHp = ranged ? static_cast<int64_t>(RangedDataSheet::Get(level).hp)
                                   : static_cast<int64_t>(MeleeDataSheet::Get(level).hp);
            int32_t rowDamage = ranged ? static_cast<int32_t>(RangedDataSheet::Get(level).damage)
                                       : static_cast<int32_t>(MeleeDataSheet::Get(level).damage);
            // Both lookups come before either text is set, so a missing row leaves both as "?".
            hp = Corvane::Utils::NumberToKMB(rowHp);
            damage = Corvane::Utils::NumberToKMB(rowDamage);
        } catch (const std::out_of_range&) {
        }
    }
    if (txtHP) {
        txtHP->text = hp;
    }
    if (txtDamage) {
        txtDamage->text = damage;
    }
}
