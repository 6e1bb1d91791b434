#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "content/ui/UnitPortraits.h"
#include "framework/Utils.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "sheets/MeleeDataSheet.h"
#include "sheets/RangedDataSheet.h"
#include "ui/CardPopup.h"

namespace {

class CardPopupTest : public HudFixture {
protected:
    CardPopup& popup() { return *engine().FindFirstComponent<CardPopup>(); }

    // What card `level` of a list shows: its numbers, or "?" on a black silhouette.
    static void ExpectCard(const CardItem& card, MonsterType type, int level, bool known,
                           const std::string& name) {
        SCOPED_TRACE("card " + std::to_string(level));
        EXPECT_EQ(card.txtName->text, name);
        if (known) {
            int64_t hp = type == MonsterType::Melee ? MeleeDataSheet::Get(level).hp
                                                    : RangedDataSheet::Get(level).hp;
            int32_t damage = type == MonsterType::Melee ? MeleeDataSheet::Get(level).damage
                                                        : RangedDataSheet::Get(level).damage;
            EXPECT_EQ(card.txtHP->text, Corvane::Utils::NumberToKMB(hp));
            EXPECT_EQ(card.txtDamage->text, Corvane::Utils::NumberToKMB(damage));
            EXPECT_EQ(card.imgAvatar->color, glm::vec4(1.0f));
        } else {
            EXPECT_EQ(card.txtHP->text, "?");
            EXPECT_EQ(card.txtDamage->text, "?");
            EXPECT_EQ(card.imgAvatar->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }
};

// Melee units of levels 0 and 3 and no ranged unit: melee cards up to 3 are known, every
// ranged card but the first is a silhouette (the highest level of a kind without units counts
// as 0).
TEST_F(CardPopupTest, CardsShowTheOwnedLevelsAndSilhouettesAboveThem) {
    Start(Saved(3, 500,
                {Unit(MonsterType::Melee, 0, 0, 0), Unit(MonsterType::Melee, 3, 1, 1),
                 Unit(MonsterType::Melee, 0, -1, 2)}));
    driver->Step(2);
    ASSERT_FALSE(Shown("CardPopup"));
    ASSERT_TRUE(Click("cardsButton"));
    driver->Step();
    ASSERT_TRUE(Shown("CardPopup/listWarrior"));
    EXPECT_FALSE(Shown("CardPopup/listRanger"));
    ASSERT_EQ(popup().arrWarriorCardItem.size(), 14u);
    ASSERT_EQ(popup().arrRangeCardItem.size(), 14u);
    const auto& melee = popup().arrWarriorCardItem;
    const std::array<std::string, 14> names = melee[0]->warriorName;
    for (int level = 0; level < 14; ++level) {
        ExpectCard(*melee[static_cast<size_t>(level)], MonsterType::Melee, level, level <= 3,
                   names[static_cast<size_t>(level)]);
    }
    EXPECT_EQ(melee[6]->txtName->text, "Hammer Ninja");
    // Headless there is nothing to photograph: no picture, and no look copied for one.
    EXPECT_FALSE(melee[0]->imgAvatar->texture);
    EXPECT_EQ(engine().FindFirstComponent<content::ui::UnitPortraits>()->PicturesMade(), 0);
    EXPECT_EQ(popup().imgTabRanger->transform().LocalScale(), glm::vec3(0.8f));

    StepSeconds(CardPopup::ANIM_TIME + 0.1);
    ASSERT_TRUE(Click("CardPopup/imgTabRanger"));
    EXPECT_TRUE(Shown("CardPopup/listRanger"));
    EXPECT_FALSE(Shown("CardPopup/listWarrior"));
    EXPECT_EQ(popup().imgTabRanger->color, glm::vec4(1.0f));
    EXPECT_EQ(popup().imgTabWarrior->color, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    const auto& ranged = popup().arrRangeCardItem;
    for (int level = 0; level < 14; ++level) {
        ExpectCard(*ranged[static_cast<size_t>(level)], MonsterType::Ranged, level, level == 0,
                   ranged[0]->rangerName[static_cast<size_t>(level)]);
    }
    EXPECT_EQ(ranged[13]->txtName->text, "Blue Duck");

    // The close button hides it; the next opening is on the melee tab again.
    ASSERT_TRUE(Click("CardPopup/closeButton"));
    EXPECT_FALSE(Shown("CardPopup"));
    ASSERT_TRUE(Click("cardsButton"));
    EXPECT_TRUE(Shown("CardPopup/listWarrior"));
    EXPECT_FALSE(Shown("CardPopup/listRanger"));
}

}  // namespace
