#include "battle/LoadingManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "GameSceneFixture.h"
#include "framework/StoreFixture.h"
#include "platform/ads/AdService.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "services/FakeAdProviders.h"

namespace {

constexpr glm::vec2 FRAME{800.0f, 80.0f};

// A loading scene of a frame, its bar and the ad manager with a scripted app-open ad, and a
// game scene that records when it comes in. Time is the driver's virtual real time.
class LoadingManagerTest : public StoreFixture {
protected:
    LoadingManagerTest() {
        auto settings = std::make_shared<AdsSettings>(
            AdsSettings::Load(std::filesystem::path(MA_ASSETS_DIR) / AdsSettings::ASSET_FILE));
        platform::AdService::Of(engine()).UseAppOpenLoader(appOpen);
        engine().RegisterScene(0, "Loading", [this, settings](platform::Scene& s) {
            s.CreateObject("AdsManager").AddComponent<AdsManager>().settings = settings;
            platform::SceneObject& canvas = s.CreateObject("UI");
            canvas.AddComponent<platform::ui::RectTransform>();
            canvas.AddComponent<platform::ui::Canvas>();
            platform::SceneObject& frame = canvas.CreateChild("frame");
            frame.AddComponent<platform::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, FRAME);
            platform::SceneObject& bar = frame.CreateChild("bar");
            auto& barRect = bar.AddComponent<platform::ui::RectTransform>();
            barRect.Place({0.0f, 0.5f}, {0, 0}, {0, FRAME.y}, {0.0f, 0.5f});
            loading = &frame.AddComponent<LoadingManager>();
            loading->bar = platform::Ref<platform::ui::RectTransform>(&barRect);
            frameRect = frame.GetComponent<platform::ui::RectTransform>();
        });
        engine().RegisterScene(1, "Game", [](platform::Scene& s) { s.CreateObject("game"); });
        engine().LoadScene(0);
    }

    platform::Engine& engine() { return driver.engine(); }
    double Now() { return engine().time().unscaledTime(); }
    bool InGame() { return engine().ActiveScene().Name() == "Game"; }
    float BarWidth() { return loading->bar->sizeDelta.x; }
    // Steps until the game scene is in; the real time it came in at. The bar's last width
    // before the hand-over stays in lastBarWidth.
    double RunUntilGame(double limit = 10.0) {
        while (!InGame() && Now() < limit) {
            lastBarWidth = BarWidth();
            driver.Step();
        }
        return Now();
    }
    float lastBarWidth = -1.0f;

    platform::HeadlessDriver driver{1.0 / 60.0};
    std::shared_ptr<FakeAppOpenAdLoader> appOpen = std::make_shared<FakeAppOpenAdLoader>();
    LoadingManager* loading = nullptr;
    platform::ui::RectTransform* frameRect = nullptr;
};

TEST_F(LoadingManagerTest, TheFrameOpensThenTheBarFillsOverFiveSecondsWithoutAnAd) {
    driver.Step();
    // The load began at start with its activation held back.
    ASSERT_TRUE(loading->Operation());
    EXPECT_FALSE(loading->Operation()->allowSceneActivation);
    EXPECT_LT(frameRect->sizeDelta.x, FRAME.x * 0.2f) << "the frame opens from nothing";
    EXPECT_FLOAT_EQ(frameRect->sizeDelta.y, FRAME.y);
    driver.StepSeconds(LoadingManager::ANIM_TIME + 0.05);
    EXPECT_FLOAT_EQ(frameRect->sizeDelta.x, FRAME.x);
    EXPECT_LT(BarWidth(), FRAME.x * 0.03f);
    // Linear over 5 s: half-way at 2.5 s after the opening.
    driver.StepSeconds(2.5 - 0.05);
    EXPECT_NEAR(BarWidth(), FRAME.x * 0.5f, FRAME.x * 0.02f);
    EXPECT_NEAR(loading->Operation()->progress, 0.9f, 1e-6f) << "built and held back";
    EXPECT_FALSE(InGame());
    appOpen->AnswerError("No fill.");
    double in = RunUntilGame();
    // 0.5 s opening, 5 s wait; the last gap is one frame's growth, so no closing tween.
    EXPECT_GT(in, LoadingManager::ANIM_TIME + LoadingManager::WAIT_TIME);
    EXPECT_LT(in, LoadingManager::ANIM_TIME + LoadingManager::WAIT_TIME + 0.1);
}

TEST_F(LoadingManagerTest, AnAdBeforeTheOpeningEndsLetsTheGameInAfterAQuarterSecondTween) {
    driver.Step();
    appOpen->AnswerLoaded();
    driver.StepSeconds(LoadingManager::ANIM_TIME + 0.1);
    EXPECT_FALSE(InGame());
    EXPECT_GT(BarWidth(), 0.0f) << "the empty bar tweens to full";
    double in = RunUntilGame();
    EXPECT_FLOAT_EQ(lastBarWidth, FRAME.x);
    EXPECT_GT(in, LoadingManager::ANIM_TIME + LoadingManager::FINISH_TIME);
    EXPECT_LT(in, LoadingManager::ANIM_TIME + LoadingManager::FINISH_TIME + 0.1);
}

TEST_F(LoadingManagerTest, AnAdAfterThreeSecondsStopsTheBarAtSixtyPercentThenFinishes) {
    driver.Step();
    driver.StepSeconds(LoadingManager::ANIM_TIME + 3.0);
    EXPECT_NEAR(BarWidth(), FRAME.x * 0.6f, FRAME.x * 0.03f);
    appOpen->AnswerLoaded();
    double answered = Now();
    double in = RunUntilGame();
    EXPECT_LT(in - answered, LoadingManager::FINISH_TIME + 0.1);
    EXPECT_FLOAT_EQ(lastBarWidth, FRAME.x);
}

TEST_F(LoadingManagerTest, AGameSceneStillBuildingIsLetInWhenItsLastPartIsDone) {
    // Register a slow game scene: a part per frame for eight seconds of frames.
    engine().RegisterScene(1, "Game", [](platform::Scene& s) {
        s.CreateObject("game");
        for (int i = 0; i < 8 * 60; ++i) {
            s.AddBuildStep([](platform::Scene&) {});
        }
    });
    driver.Step();
    appOpen->AnswerLoaded();
    driver.StepSeconds(LoadingManager::ANIM_TIME + LoadingManager::FINISH_TIME + 0.2);
    EXPECT_TRUE(loading->Operation()->allowSceneActivation);
    EXPECT_FALSE(InGame());
    EXPECT_LT(loading->Operation()->progress, 0.9f);
    double in = RunUntilGame(20.0);
    EXPECT_TRUE(InGame());
    EXPECT_GT(in, 8.0);
}

// The program's own scenes: the loading screen first, then the game, on the virtual clock.
class BootTest : public GameSceneFixture {};

TEST_F(BootTest, TheLoadingScreenComesFirstAndTheGameFollowsAfterThreeQuartersOfASecond) {
    content::RegisterGameScenes(engine(), content::BattleData::Load(MA_ASSETS_DIR));
    engine().LoadScene(content::LOADING_SCENE);
    driver->Step();
    EXPECT_EQ(engine().ActiveScene().Name(), "Loading") << "the first frame shows the screen";
    EXPECT_NE(engine().ActiveScene().FindRoot("LoadingUI"), nullptr);
    ASSERT_TRUE(AdsManager::I());
    while (!GameManager::I() && engine().time().unscaledTime() < 10.0) {
        driver->Step();
    }
    ASSERT_TRUE(GameManager::I());
    double in = engine().time().unscaledTime();
    EXPECT_GT(in, LoadingManager::ANIM_TIME + LoadingManager::FINISH_TIME);
    EXPECT_LT(in, 1.0);
    EXPECT_EQ(&AdsManager::I()->sceneObject().scene(), &engine().PersistentScene());
    WaitForPrepare();
}

}  // namespace
