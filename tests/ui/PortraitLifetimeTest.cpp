// The HUD's, the card popup's and the new-unit popup's pictures, played through the pointer
// with a renderer that keeps handles: held while shown, let go once hidden, made again when
// shown again, and never drawn once let go.
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "content/ui/UnitPortraits.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/RawImage.h"
#include "ui/CardPopup.h"
#include "ui/Hero3DOnUI.h"

namespace {

class PortraitLifetimeTest : public HudFixture {
protected:
    ~PortraitLifetimeTest() override {
        TearDownScene();
        graphics().SetRenderer(nullptr);
    }
    platform::GraphicsSystem& graphics() { return engine().System<platform::GraphicsSystem>(); }
    content::ui::UnitPortraits& portraits() {
        return *engine().FindFirstComponent<content::ui::UnitPortraits>();
    }
    // Found while it shows; kept for its cards once it is closed.
    CardPopup& cards() {
        if (!cards_) {
            cards_ = platform::Ref<CardPopup>(engine().FindFirstComponent<CardPopup>());
        }
        return *cards_;
    }

    // Every picture the last frame drew is one the renderer holds.
    void CheckLastFrame() {
        ++frames_;
        ASSERT_EQ(null.LastFrame().skippedDraws, 0) << "frame " << frames_;
        for (const platform::ScreenItem& item : graphics().LastFrame().screenItems) {
            if (item.texture) {
                ASSERT_NE(null.TargetSize(item.texture), glm::ivec2(0))
                    << "frame " << frames_ << " draws a picture let go";
            }
        }
    }
    // Steps frame by frame, one at least, checking each.
    void StepChecked(double seconds) {
        const double end = engine().time().unscaledTime() + seconds;
        do {
            driver->Step();
            CheckLastFrame();
        } while (engine().time().unscaledTime() < end);
    }
    bool ClickChecked(const std::string& suffix) {
        if (!Click(suffix)) {
            return false;
        }
        CheckLastFrame();
        return true;
    }
    // The melee cards' avatars hold live pictures (shown) or none (hidden).
    void ExpectCardPictures(bool shown) {
        for (const auto& card : cards().arrWarriorCardItem) {
            if (shown) {
                ASSERT_TRUE(card->imgAvatar->texture);
                EXPECT_NE(null.TargetSize(card->imgAvatar->texture), glm::ivec2(0));
            } else {
                EXPECT_FALSE(card->imgAvatar->texture) << "a hidden card holds no picture";
            }
        }
    }

    platform::NullRenderer null{{540, 960}};
    int frames_ = 0;
    platform::Ref<CardPopup> cards_;
};

TEST_F(PortraitLifetimeTest, PicturesAreHeldWhileShownAndMadeAgainWhenShownAgain) {
    graphics().SetRenderer(&null);
    Start(Saved(9, 1'000'000'000'000,
                {Unit(MonsterType::Melee, 0, 2, 0), Unit(MonsterType::Ranged, 0, 0, 0),
                 Unit(MonsterType::Ranged, 0, 1, 0)}));
    StepChecked(0.2);
    const SpawnGroupUI& melee = hud().spawnGroupUIs[0];
    ASSERT_TRUE(melee.buyMaxAvatar);
    ASSERT_TRUE(melee.buyMaxAvatar->texture) << "the buy-max button shows its portrait";
    const int hudPictures = portraits().PicturesMade();

    // A larger ask (a tool, a bigger image) replaces the picture; the frame drawn right after,
    // before the button has asked again, still names a live one.
    const platform::TargetHandle small = melee.buyMaxAvatar->texture;
    const int offeredLevel = UIManager::BuyMaxLevel(*UserData::Cache(), MonsterType::Melee, 14);
    ASSERT_LT(null.TargetSize(small).x, content::ui::UnitPortraits::PICTURE_SIZE.x);
    const platform::TargetHandle large =
        portraits().Get(MonsterType::Melee, offeredLevel,
                        static_cast<float>(content::ui::UnitPortraits::PICTURE_SIZE.x));
    ASSERT_NE(large, small);
    graphics().OnRender(engine());
    EXPECT_EQ(null.LastFrame().skippedDraws, 0);
    StepChecked(0.1);
    EXPECT_EQ(melee.buyMaxAvatar->texture, large) << "the button shows the larger one";
    EXPECT_EQ(null.TargetSize(small), glm::ivec2(0)) << "the smaller one goes";

    ASSERT_TRUE(ClickChecked("cardsButton"));
    StepChecked(0.5);
    ASSERT_TRUE(Shown("CardPopup/listWarrior"));
    ExpectCardPictures(true);
    // On a 540-wide screen a card's portrait is smaller than the photograph, never smaller
    // than the card shows it.
    const CardItem& first = *cards().arrWarriorCardItem[0];
    const glm::ivec2 side = null.TargetSize(first.imgAvatar->texture);
    const float onScreen =
        Place(platform::ui::UISystem::PathOf(first.imgAvatar->sceneObject()))->rect.z * 0.5f;
    EXPECT_LT(side.x, content::ui::UnitPortraits::PICTURE_SIZE.x);
    EXPECT_GE(static_cast<float>(side.x), onScreen);
    const int shownPictures = portraits().PicturesMade();
    EXPECT_GE(shownPictures, 14);

    ASSERT_TRUE(ClickChecked("CardPopup/closeButton"));
    StepChecked(content::ui::UnitPortraits::RELEASE_SECONDS + 0.5);
    ASSERT_FALSE(Shown("CardPopup/listWarrior"));
    ExpectCardPictures(false);
    EXPECT_EQ(portraits().PicturesMade(), hudPictures) << "only what the HUD shows is kept";

    const int photos = portraits().PhotosTaken();
    ASSERT_TRUE(ClickChecked("cardsButton"));
    StepChecked(0.3);
    ExpectCardPictures(true);
    EXPECT_EQ(portraits().PicturesMade(), shownPictures);
    EXPECT_EQ(portraits().PhotosTaken() - photos, shownPictures - hudPictures)
        << "each one let go is photographed again, once";
    ASSERT_TRUE(ClickChecked("CardPopup/closeButton"));
    StepChecked(0.5);

    // A merge reaches a ranged level nobody had: the new-unit popup shows its card and the live
    // figure.
    DragCell({0, 0}, {1, 0});
    StepChecked(1.0);
    ASSERT_TRUE(Shown("NewUnitPopup/closeButton"));
    EXPECT_EQ(graphics().TargetsHeld(), 1) << "the figure's picture while it is shown";
    // Sized to the popup's image on this 540-wide screen: 600 units are 300 pixels.
    EXPECT_EQ(null.TargetSize(Hero3DOnUI::I()->heroCamera->TargetTexture()), glm::ivec2(320));
    ASSERT_TRUE(ClickChecked("NewUnitPopup/closeButton"));
    // It flies into the cards button first; gone from the screen, its pictures go after
    // their delays.
    for (int i = 0; i < 120 && Shown("NewUnitPopup/root"); ++i) {
        StepChecked(0.0);
    }
    ASSERT_FALSE(Shown("NewUnitPopup/root"));
    StepChecked((platform::GraphicsSystem::UNSHOWN_FRAMES_KEPT + 2) / 60.0);
    EXPECT_EQ(graphics().TargetsHeld(), 0) << "let go once the popup is closed";
    StepChecked(content::ui::UnitPortraits::RELEASE_SECONDS + 0.1);
    EXPECT_EQ(portraits().PicturesMade(), hudPictures);

    // Buying refreshes the bottom panel: the offered level's portrait stays as it was.
    const platform::TargetHandle offered = melee.buyMaxAvatar->texture;
    const int photosBeforeBuying = portraits().PhotosTaken();
    const size_t unitsBefore = Units(false).size();
    ASSERT_TRUE(ClickChecked("MeleeGroup/buyMaxButton"));
    StepChecked(content::ui::UnitPortraits::RELEASE_SECONDS + 0.5);
    EXPECT_EQ(Units(false).size(), unitsBefore + 1);
    EXPECT_EQ(melee.buyMaxAvatar->texture, offered);
    EXPECT_EQ(portraits().PhotosTaken(), photosBeforeBuying) << "not photographed again";
}

}  // namespace
