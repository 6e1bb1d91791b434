#include "GameSceneFixture.h"

#include "battle/Cell.h"
#include "battle/Grabber.h"
#include "platform/ads/AdService.h"
#include "platform/graphics/Camera.h"
#include "platform/json/JsonText.h"
#include "services/AnalyticsManager.h"
#include "services/AudioOutput.h"
#include "sheets/Deserializer.h"
#include "sheets/Security.h"

GameSceneFixture::GameSceneFixture() {
    TearDownScene();
}

void GameSceneFixture::TearDownScene() {
    driver.reset();
    Restart();
    UserData::ResetCache();
    Grabber::lockMove = false;
    driver = std::make_unique<platform::HeadlessDriver>(1.0 / 60.0);
    engine().SetScreenSize({540, 960});
}

GameSceneFixture::~GameSceneFixture() {
    driver.reset();
    UserData::ResetCache();
}

void GameSceneFixture::GiveEveryUnitHitPoints(int64_t hp) {
    SerializableSet set = SerializableSet::LoadAsset(std::filesystem::path(MA_ASSETS_DIR) /
                                                     SerializableSet::ASSET_FILE);
    for (MeleeDataSheet& row : *set.MeleeDatas) {
        row.hp = Tabulix::EncryptedLong(hp);
    }
    for (RangedDataSheet& row : *set.RangedDatas) {
        row.hp = Tabulix::EncryptedLong(hp);
    }
    Store().SetString(Deserializer::OverrideKey(),
                      Tabulix::Security::Encrypt(platform::JsonText::ToJson(set)));
}

void GameSceneFixture::StartWithVideo(UserData saved, bool videoReady) {
    platform::AdService::Of(engine()).UseRewardedProvider(sdk);
    Start(std::move(saved));
    sdk->FinishInitialize();
    driver->Step();
    if (videoReady) {
        sdk->AnswerLoaded();
        driver->Step();
    }
}

void GameSceneFixture::Start(std::optional<UserData> saved) {
    if (saved) {
        saved->Save();
        UserData::ResetCache();
    }
    content::RegisterGameScenes(engine(), content::BattleData::Load(MA_ASSETS_DIR), sceneOptions);
    // Through the loading screen, as the program starts: the app-open ad is there at once, so
    // the game scene comes in after the screen's opening and its bar's last tween.
    engine().LoadScene(content::LOADING_SCENE);
    WaitForPrepare();
    // One frame more, so the services started with the scene have had their first answers.
    driver->Step();
}

void GameSceneFixture::WaitForPrepare() {
    constexpr int MAX_FRAMES = 600;
    auto ready = [] {
        return GameManager::I() && GameManager::I()->IsStarted() &&
               !GameManager::I()->IsSettingUp();
    };
    for (int i = 0; i < MAX_FRAMES && !ready(); ++i) {
        driver->Step();
    }
    ASSERT_TRUE(GameManager::I());
    ASSERT_TRUE(ready());
}

std::vector<platform::Ref<Monster>> GameSceneFixture::Units(bool enemies) const {
    std::vector<platform::Ref<Monster>> out;
    for (const platform::Ref<Monster>& u : Monster::All) {
        if (u && u->IsEnemy() == enemies) {
            out.push_back(u);
        }
    }
    return out;
}

void GameSceneFixture::Drag(glm::vec3 fromWorld, glm::vec3 toWorld) {
    platform::Camera* camera = platform::Camera::Main(engine());
    ASSERT_NE(camera, nullptr);
    // The dragged unit stands 0.3 nearer than the ground under the pointer.
    auto screen = [camera](glm::vec3 p) {
        glm::vec3 s = camera->WorldToScreenPoint(p + glm::vec3(0.0f, 0.0f, 0.3f)).value();
        return glm::vec2(s.x, s.y);
    };
    // A hand takes a moment between two actions; the first-level tutorial reacts to a
    // purchase on the next frame.
    driver->Step(2);
    driver->PointerDown(screen(fromWorld));
    driver->Step();
    driver->PointerMove(screen(toWorld));
    driver->Step();
    driver->PointerUp(screen(toWorld));
    driver->Step();
}

void GameSceneFixture::DragCell(glm::ivec2 from, glm::ivec2 to) {
    Drag(Cell::ToRealPos(from), Cell::ToRealPos(to));
}

void GameSceneFixture::KillAll(bool enemies) {
    for (const platform::Ref<Monster>& u : Units(enemies)) {
        if (u->Hp() > 0) {
            u->TakeDamage(static_cast<int>(std::min<int64_t>(u->Hp(), INT32_MAX)));
        }
    }
}
