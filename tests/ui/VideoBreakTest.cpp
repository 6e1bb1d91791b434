/*
 * Checks that a reward video pays only when it is watched to its end, and that the game stands
 * still meanwhile. The scene tests start from a saved record with no coins, so a buy button leads
 * to a video; they let the provider load first, press the button, then read the outcome from the
 * cached user record and the analytics events. The other tests run without the game scene: one
 * puts the choice of the previewed unit through a table of saved levels, the other follows breaks
 * through a forwarding presenter while its screen is alive and after it has gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ForwardingBreakPresenter.h"
#include "platform/ads/RealTimeBreakPresenter.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/VideoBreak.h"

namespace {

// The game scene with the shipped local provider and assets/ads.json's timings.
class VideoBreakTest : public HudFixture {
protected:
    const platform::LocalAdSettings& Ads() { return AdsManager::I()->settings->localProvider; }
    VideoBreak& Break() {
        auto* canvas = ui().FindElement("VideoBreakUI");
        EXPECT_NE(canvas, nullptr);
        return *canvas->GetComponent<VideoBreak>();
    }
    // Needed before each video, not just the first, since the provider loads the next one after a
    // break. The extra 0.1 s carries the clock past the end of the load.
    void WaitForLoad() { StepSeconds(Ads().loadSeconds + 0.1); }
    // "ads_completed" for a melee unit, sent or waiting to be sent.
    int Completed() {
        // The parameters are compared as a whole vector, so an event with another level, another
        // reason or another order of the two does not count.
        std::vector<AnalyticsParameter> melee{{"level", 2}, {"why", "AddMelee"}};
        int count = 0;
        for (const auto& [name, parameters] : AnalyticsManager::Queue()) {
            count += name == "ads_completed" && parameters == melee ? 1 : 0;
        }
        // Events still queued and events already sent are added up, so the total does not depend
        // on whether the queue has been flushed. Without a scripted service only the queue counts.
        if (auto* sent = engine().System<platform::AnalyticsSystem>().Scripted()) {
            for (const auto& event : sent->Events()) {
                count += event.name == "ads_completed" && event.parameters == melee ? 1 : 0;
            }
        }
        return count;
    }
    // Two melee units at level 2 and one ranged at level 0, no coins: every purchase offers a
    // video.
    void StartPoor() {
        Start(Saved(1, 0,
                    {Unit(MonsterType::Melee, 2, 0, 2), Unit(MonsterType::Melee, 2, 1, 2),
                     Unit(MonsterType::Ranged, 0, 2, 2)}));
    }
};

TEST_F(VideoBreakTest, ClosingEarlyPaysNothingAndTheNextVideoWatchedToTheEndPaysOnce) {
    StartPoor();
    WaitForLoad();
    ASSERT_FALSE(Shown("VideoBreak/closeButton"));
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    ASSERT_TRUE(Break().IsShown());
    EXPECT_TRUE(Shown("VideoBreak/closeButton")) << "the way out shows at once";
    // The first break shows the melee level after the highest saved one (level index 3).
    EXPECT_EQ(Break().Shown().type, MonsterType::Melee);
    EXPECT_EQ(Break().Shown().level, 3);
    EXPECT_EQ(TextOf("VideoBreak/unitName"), Break().card->warriorName[3]);
    EXPECT_EQ(TextOf("VideoBreak/captionText"), VideoBreak::CAPTION_LOCKED);
    EXPECT_EQ(TextOf("VideoBreak/timer/countdownText"), "5");
    EXPECT_EQ(engine().time().timeScale(), 0.0f);

    StepSeconds(2.0);
    // The countdown runs although the time scale is 0: two seconds into a five-second video it
    // reads 3.
    EXPECT_EQ(TextOf("VideoBreak/timer/countdownText"),
              std::to_string(static_cast<int>(Ads().videoSeconds) - 2));
    ASSERT_TRUE(Click("VideoBreak/closeButton"));
    StepSeconds(1.0);
    EXPECT_FALSE(Break().IsShown());
    EXPECT_FALSE(Shown("VideoBreak/closeButton"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_EQ(UserData::Cache()->units.size(), 3u) << "closing early pays nothing";
    EXPECT_EQ(Completed(), 0);
    EXPECT_EQ(UserData::Load()->adsCount, 0);

    // The provider loads the next one; this time it is watched to its end.
    WaitForLoad();
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    ASSERT_TRUE(Break().IsShown());
    // The break closed early used up the melee turn, so this one is ranged: highest saved level 0,
    // hence level 1 on show.
    EXPECT_EQ(Break().Shown().type, MonsterType::Ranged) << "the kinds take turns";
    EXPECT_EQ(Break().Shown().level, 1);
    EXPECT_EQ(TextOf("VideoBreak/unitName"), Break().card->rangerName[1]);
    // Stops 0.2 s short of the end, then steps 0.5 s across it: for a five-second video, at about
    // 4.8 s and 5.3 s.
    StepSeconds(Ads().videoSeconds - 0.2);
    EXPECT_TRUE(Break().IsShown());
    EXPECT_EQ(UserData::Cache()->units.size(), 3u) << "nothing before the end";
    StepSeconds(0.5);
    EXPECT_FALSE(Break().IsShown());
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    // Waits out another full video length, so that a reward paid twice would show up as a fifth
    // unit or a second event.
    StepSeconds(Ads().videoSeconds + 1.0);
    EXPECT_EQ(UserData::Cache()->units.size(), 4u);
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(UserData::Load()->adsCount, 1);
}

TEST_F(VideoBreakTest, PressesDuringTheBreakReachNeitherTheHudNorTheBattlefieldAndTheGameWaits) {
    StartPoor();
    WaitForLoad();
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    ASSERT_TRUE(Break().IsShown());
    double gameTime = engine().time().time();

    // The HUD's buttons are still there under the break, but a press lands on the break.
    platform::SceneObject* fight = ui().FindElement("startFightBtn");
    ASSERT_NE(fight, nullptr);
    // Aimed at the button's place on the screen, so that whatever lies on top there takes the
    // press.
    driver->Click(ui().ScreenCentre(*fight));
    driver->Step();
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
    // Dragging one level-2 melee unit onto the other would merge them.
    DragCell({1, 2}, {0, 2});
    // A merge would have left two units and emptied the dragged unit's cell.
    EXPECT_EQ(UserData::Cache()->units.size(), 3u);
    EXPECT_TRUE(UnitAt({1, 2}));
    EXPECT_EQ(engine().time().time(), gameTime) << "the game is paused under the video";

    StepSeconds(Ads().videoSeconds);
    EXPECT_FALSE(Break().IsShown());
    EXPECT_GT(engine().time().time(), gameTime);
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
}

TEST(VideoBreakPreviewTest, TheNextLevelOfAKindCappedAtItsLast) {
    struct Case {
        int melee;  // highest saved level, -1 for none
        int ranged;
        int breakIndex;
        VideoBreak::Preview expected;
    };
    // Levels count from 0, so 13 is the last of the 14.
    constexpr int LEVELS = 14;
    const Case cases[] = {
        {-1, -1, 0, {MonsterType::Melee, 1, false}},
        {-1, -1, 1, {MonsterType::Ranged, 1, false}},
        {5, 2, 0, {MonsterType::Melee, 6, false}},
        {5, 2, 3, {MonsterType::Ranged, 3, false}},
        {12, 2, 0, {MonsterType::Melee, 13, false}},
        // A kind with every level owned gives way to the other, whoever's turn it is.
        {13, 2, 0, {MonsterType::Ranged, 3, false}},
        {4, 13, 1, {MonsterType::Melee, 5, false}},
        {13, 13, 1, {MonsterType::Ranged, 13, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.melee) + " " + std::to_string(c.ranged) + " " +
                     std::to_string(c.breakIndex));
        UserData data;
        // A kind at -1 gets no unit in the record. The table expects level 1 for it, the same as
        // if level 0 were its highest.
        if (c.melee >= 0) {
            data.units.push_back(Unit(MonsterType::Melee, c.melee, 0, 0));
        }
        if (c.ranged >= 0) {
            data.units.push_back(Unit(MonsterType::Ranged, c.ranged, 1, 0));
        }
        VideoBreak::Preview p = VideoBreak::PreviewUnit(data, LEVELS, LEVELS, c.breakIndex);
        EXPECT_EQ(p.type, c.expected.type);
        EXPECT_EQ(p.level, c.expected.level);
        EXPECT_EQ(p.reached, c.expected.reached);
    }
}

// A screen held for the length of one scene.
class ScriptedScreen final : public platform::IVideoBreakPresenter {
public:
    // The duration is ignored: this break lasts until Close, whatever time passes.
    void Present(float /*seconds*/, std::function<void(bool)> done) override {
        done_ = std::move(done);
    }
    bool IsPresenting() const override { return static_cast<bool>(done_); }
    void Close() override {
        // The callback is taken out and the member cleared before the call, so IsPresenting is
        // already false inside it and a new break started from there is not wiped. The explicit
        // nullptr matters because a moved-from std::function may still hold something.
        auto done = std::move(done_);
        done_ = nullptr;
        done(false);
    }

private:
    std::function<void(bool)> done_;
};

TEST(ForwardingBreakPresenterTest, BreaksGoToTheLiveScreenAndRunHeadlessOnceItIsGone) {
    platform::HeadlessDriver driver(0.1);
    platform::AdCallbackQueue& queue = platform::AdService::Of(driver.engine()).Queue();
    platform::ForwardingBreakPresenter presenter(
        std::make_unique<platform::RealTimeBreakPresenter>(queue));
    auto screen = std::make_shared<ScriptedScreen>();
    presenter.SetScreen(screen);
    std::vector<bool> ends;
    presenter.Present(5.0f, [&](bool watched) { ends.push_back(watched); });
    EXPECT_TRUE(screen->IsPresenting());
    // The refused break gets its false at once, while the first stays open; Close then adds the
    // first one's false.
    presenter.Present(5.0f, [&](bool watched) { ends.push_back(watched); });
    EXPECT_EQ(ends, std::vector<bool>{false}) << "a second break while one shows is refused";
    presenter.Close();
    EXPECT_EQ(ends, (std::vector<bool>{false, false}));
    EXPECT_FALSE(presenter.IsPresenting());

    // Drops the last owner, which works only if the presenter does not keep the screen alive
    // itself. The next break then goes to the real-time presenter and ends with true after its
    // five seconds.
    screen.reset();
    presenter.Present(5.0f, [&](bool watched) { ends.push_back(watched); });
    EXPECT_TRUE(presenter.IsPresenting());
    driver.StepSeconds(5.1);
    EXPECT_FALSE(presenter.IsPresenting());
    EXPECT_EQ(ends, (std::vector<bool>{false, false, true}));
}

}  // namespace
