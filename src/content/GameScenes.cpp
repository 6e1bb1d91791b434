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
#include "content/ui/LoadingScreenFactory.h"
#include "devtools/DevOverlay.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "rewards/BattyReward.h"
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
    // The ad service starts here and keeps its object for the whole run.
    scene.CreateObject("AdsManager").AddComponent<AdsManager>().settings = data.ads;
    // The game's sounds: a window run synthesises them on a worker while the bar fills,
    // starting after this screen's first frame; other runs make each on first use.
    // LoadingManager, on the bar's frame, loads the game scene behind the screen. The screen
    // runs at the game's pace, not as fast as the machine allows.
    ui::BuildLoadingScreen(scene);
    platform::Engine::Current().time().SetTargetFrameRate(60);
}

// The win effect stands over the middle of the field and waits for the level flow.
platform::SceneObject& BuildWinFx(platform::Scene& scene) {
    platform::SceneObject& win = scene.CreateObject("WinFx");
    win.transform().SetPosition({0.0f, 0.5f, 2.0f});
    platform::Engine& engine = win.engine();
    engine.Instantiate(*LookLibrary::Get(engine, looks::FX_WIN), &win);
    for (auto* fx : win.GetComponentsInChildren<platform::ParticleEffect>(true)) {
        fx->settings.playOnActivate = false;
        fx->Stop(true);
    }
    return win;
}

// Built in parts, one a frame behind the loading screen; a direct load builds them at once.
void BuildGameScene(platform::Scene& scene, const BattleData& data, SceneOptions options) {
    platform::Engine& engine = platform::Engine::Current();
    LookLibrary::Register(engine);

    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 10.5f, -6.0f});
    camera.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    auto& mainCamera = camera.AddComponent<platform::Camera>();
    mainCamera.fieldOfView = 50.0f;
    // The battlefield, thirty units and their effects within what a phone (or a software
    // renderer) draws in a frame, on a small screen as on a big one.
    mainCamera.triangleBudget = 40000;
    // The popups' figures have a camera of their own.
    mainCamera.cullingMask &= ~(1u << Hero3DOnUI::LAYER);
    // The bonus bat is drawn as a picture in the UI (see BattyReward).
    mainCamera.cullingMask &= ~(1u << BattyReward::LAYER);

    scene.CreateObject(platform::VFXPool::NAME).AddComponent<platform::VFXPool>();

    struct Parts {
        std::vector<platform::Ref<platform::SceneObject>> maps;
        platform::Ref<platform::SceneObject> cellMark, cursor, monsters, win, environments;
    };
    auto parts = std::make_shared<Parts>();
    scene.AddBuildStep([parts](platform::Scene& s) {
        platform::SceneObject& environments = s.CreateObject("Environments");
        parts->environments = environments.ref();
        parts->maps = Environments::Battlefields(environments);
        parts->cellMark = Environments::GridMarkings(s).ref();
        parts->cursor = Environments::CellHighlight(s).ref();
        parts->monsters = s.CreateObject("Monsters").ref();
        parts->win = BuildWinFx(s).ref();
    });
    scene.AddBuildStep([](platform::Scene& s) {
        platform::SceneObject& services = s.CreateObject("Services");
        services.AddComponent<AudioManager>().UseLibraryClips();
        services.AddComponent<AnalyticsManager>();
        AddReminders(services);
    });
    scene.AddBuildStep([data, options](platform::Scene& s) {
        ui::BuildHero3DOnUI(s, *data.units);
        ui::BuildGameUi(s, options.developerTools);
    });
    scene.AddBuildStep([parts, data, options](platform::Scene& s) {
        platform::Engine& eng = platform::Engine::Current();
        platform::SceneObject& manager = s.CreateObject("GameManager");
        auto& game = manager.AddComponent<GameManager>();
        game.excelData = data.sheets;
        game.levelResource = data.levels;
        game.monsterResource =
            std::make_shared<const MonsterResource>(UnitTemplates::Build(eng, *data.units));
        game.monsterContainer = parts->monsters;
        game.spawnMonsterFx = BattleEffects::Spawn(eng);
        game.winFx = parts->win;
        // Every battlefield is whole, so they take turns as one group.
        game.maps = parts->maps;
        game.cellMark = parts->cellMark;
        manager.AddComponent<BattleContext>();
        manager.AddComponent<Grabber>().cellCursor = parts->cursor;

        if (options.developerTools) {
            s.CreateObject("DevOverlay").AddComponent<DevOverlay>();
        }
    });
    // The first frame of the game then neither uploads meshes nor prepares shaders.
    scene.AddBuildStep(
        [](platform::Scene& /*s*/) { looks::WarmLookMeshes(platform::Engine::Current()); });
    scene.AddBuildStep([parts](platform::Scene& /*s*/) {
        if (parts->environments) {
            platform::Engine::Current().System<platform::GraphicsSystem>().Warm(
                *parts->environments);
        }
    });
}

}  // namespace

void RegisterGameScenes(platform::Engine& engine, SceneOptions options) {
    // Checked at start like the battle data, not first when the game scene is built.
    ReminderTexts::Load(platform::Device::AssetsFolder());
    RegisterGameScenes(engine, BattleData::Load(platform::Device::AssetsFolder()), options);
}

void RegisterGameScenes(platform::Engine& engine, const BattleData& data, SceneOptions options) {
    engine.RegisterScene(LOADING_SCENE, "Loading",
                         [data](platform::Scene& scene) { BuildLoadingScene(scene, data); });
    engine.RegisterScene(GAME_SCENE, "Game", [data, options](platform::Scene& scene) {
        BuildGameScene(scene, data, options);
    });
}

}  // namespace content
