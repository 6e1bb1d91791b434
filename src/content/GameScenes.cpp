#include "content/GameScenes.h"

#include "battle/BattleContext.h"
#include "battle/GameManager.h"
#include "battle/Grabber.h"
#include "content/Reminders.h"
#include "content/battle/BattleEffects.h"
#include "content/battle/Environments.h"
#include "content/battle/LookLibrary.h"
#include "content/battle/UnitTemplates.h"
#include "content/ui/GameUi.h"
#include "content/ui/Hero3DOnUIFactory.h"
#include "devtools/DevOverlay.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/ReminderTexts.h"
#include "ui/EndGamePopup.h"
#include "ui/Hero3DOnUI.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace content {
namespace {

void BuildLoadingScene(platform::Scene& scene, const BattleData& data) {
    scene.CreateObject("LoadingRoot");
    // The ad service starts here and keeps its object for the whole run.
    scene.CreateObject("AdsManager").AddComponent<AdsManager>().settings = data.ads;
    // The loading screen hands over to the game at once until the boot flow arrives.
    scene.CreateObject("Boot");
    platform::Engine::Current().LoadScene(GAME_SCENE);
}

// The win effect stands over the middle of the field and waits for the level flow.
platform::SceneObject& BuildWinFx(platform::Scene& scene) {
    platform::SceneObject& win = scene.CreateObject("WinFx");
    win.transform().SetPosition({0.0f, 0.5f, 2.0f});
    platform::Engine& engine = win.engine();
    engine.Instantiate(*LookLibrary::Get(engine, FX_WIN), &win);
    for (auto* fx : win.GetComponentsInChildren<platform::ParticleEffect>(true)) {
        fx->settings.playOnActivate = false;
        fx->Stop(true);
    }
    return win;
}

void BuildGameScene(platform::Scene& scene, const BattleData& data) {
    platform::Engine& engine = platform::Engine::Current();
    LookLibrary::Register(engine);

    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 10.5f, -6.0f});
    camera.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    auto& mainCamera = camera.AddComponent<platform::Camera>();
    mainCamera.fieldOfView = 50.0f;
    // The popups' figures have a camera of their own.
    mainCamera.cullingMask &= ~(1u << Hero3DOnUI::LAYER);

    scene.CreateObject(platform::VFXPool::NAME).AddComponent<platform::VFXPool>();

    platform::SceneObject& environments = scene.CreateObject("Environments");
    std::vector<platform::Ref<platform::SceneObject>> maps =
        Environments::Battlefields(environments);
    platform::SceneObject& cellMark = Environments::GridMarkings(scene);
    platform::SceneObject& cursor = Environments::CellHighlight(scene);
    platform::SceneObject& monsters = scene.CreateObject("Monsters");
    platform::SceneObject& win = BuildWinFx(scene);

    platform::SceneObject& services = scene.CreateObject("Services");
    services.AddComponent<AudioManager>().UseLibraryClips();
    services.AddComponent<AnalyticsManager>();
    AddReminders(services);

    ui::BuildHero3DOnUI(scene, *data.units);
    ui::BuildGameUi(scene);

    platform::SceneObject& manager = scene.CreateObject("GameManager");
    auto& game = manager.AddComponent<GameManager>();
    game.excelData = data.sheets;
    game.levelResource = data.levels;
    game.monsterResource =
        std::make_shared<const MonsterResource>(UnitTemplates::Build(engine, *data.units));
    game.monsterContainer = monsters.ref();
    game.spawnMonsterFx = BattleEffects::Spawn(engine);
    game.winFx = win.ref();
    // Every battlefield is whole, so they take turns as one group.
    game.maps = std::move(maps);
    game.cellMark = cellMark.ref();
    manager.AddComponent<BattleContext>();
    manager.AddComponent<Grabber>().cellCursor = cursor.ref();

    scene.CreateObject("DevOverlay").AddComponent<DevOverlay>();
}

}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
    // Checked at start like the battle data, not first when the game scene is built.
    ReminderTexts::Load(platform::Device::AssetsFolder());
    RegisterGameScenes(engine, BattleData::Load(platform::Device::AssetsFolder()));
}

void RegisterGameScenes(platform::Engine& engine, BattleData data) {
    engine.RegisterScene(LOADING_SCENE, "Loading",
                         [data](platform::Scene& scene) { BuildLoadingScene(scene, data); });
    engine.RegisterScene(GAME_SCENE, "Game",
                         [data](platform::Scene& scene) { BuildGameScene(scene, data); });
}

}  // namespace content
