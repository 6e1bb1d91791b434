#include "content/GameScenes.h"

#include "battle/BattleContext.h"
#include "battle/GameManager.h"
#include "battle/Grabber.h"
#include "content/battle/BattleEffects.h"
#include "content/battle/Environments.h"
#include "content/battle/UnitTemplates.h"
#include "devtools/DevOverlay.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace content {
namespace {

void BuildLoadingScene(platform::Scene& scene) {
    scene.CreateObject("LoadingRoot");
    // The loading screen hands over to the game at once until the boot flow arrives.
    scene.CreateObject("Boot");
    platform::Engine::Current().LoadScene(GAME_SCENE);
}

platform::SceneObject& BuildCellMark(platform::Scene& scene, platform::MeshCache& meshes) {
    // The 5x6 grid: the player's rows 0-2 at z = 0..2, the enemy's at z = 4..6.
    platform::SceneObject& field = scene.CreateObject("CellMark");
    for (int row = 0; row < 6; ++row) {
        for (int col = -2; col <= 2; ++col) {
            float z = row < 3 ? static_cast<float>(row) : static_cast<float>(row + 1);
            platform::SceneObject& cell = field.CreateChild("Cell");
            cell.transform().SetPosition({static_cast<float>(col), 0.0f, z});
            bool light = (row + col) % 2 == 0;
            glm::vec4 colour =
                row < 3
                    ? (light ? glm::vec4(0.55f, 0.8f, 0.95f, 1) : glm::vec4(0.48f, 0.72f, 0.9f, 1))
                    : (light ? glm::vec4(0.95f, 0.62f, 0.55f, 1) : glm::vec4(0.9f, 0.55f, 0.5f, 1));
            cell.AddComponent<platform::MeshRenderer>(
                meshes.RoundedBox({0.92f, 0.04f, 0.92f}, 0.06f), colour);
        }
    }
    return field;
}

void BuildGameScene(platform::Scene& scene, const BattleData& data) {
    platform::Engine& engine = platform::Engine::Current();
    auto& meshes = engine.System<platform::GraphicsSystem>().Meshes();

    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 10.5f, -6.0f});
    camera.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    camera.AddComponent<platform::Camera>().fieldOfView = 50.0f;

    scene.CreateObject(platform::VFXPool::NAME).AddComponent<platform::VFXPool>();

    platform::SceneObject& environments = scene.CreateObject("Environments");
    std::vector<platform::Ref<platform::SceneObject>> maps;
    std::vector<platform::Ref<platform::SceneObject>> maps2;
    for (int i = 0; i < Environments::GROUND_COUNT; ++i) {
        maps.push_back(Environments::Ground(environments, i).ref());
    }
    for (int i = 0; i < Environments::DECOR_COUNT; ++i) {
        maps2.push_back(Environments::Decor(environments, i).ref());
    }

    platform::SceneObject& cellMark = BuildCellMark(scene, meshes);
    platform::SceneObject& cursor = scene.CreateObject("CellCursor");
    cursor.transform().SetPosition({0.0f, 0.03f, 0.0f});
    cursor.AddComponent<platform::MeshRenderer>(meshes.RoundedBox({0.98f, 0.02f, 0.98f}, 0.08f),
                                                glm::vec4(1.0f, 1.0f, 0.6f, 0.9f));
    cursor.SetActive(false);

    platform::SceneObject& monsters = scene.CreateObject("Monsters");
    platform::SceneObject& win = scene.CreateObject("WinFx");
    win.transform().SetPosition({0.0f, 0.5f, 2.0f});
    auto& winFx = win.AddComponent<platform::ParticleEffect>();
    winFx.settings.playOnActivate = false;
    winFx.settings.burst = 80;
    winFx.settings.speed = {2.0f, 5.0f};
    winFx.settings.startColour = {1.0f, 0.9f, 0.3f, 1.0f};

    platform::SceneObject& services = scene.CreateObject("Services");
    services.AddComponent<AudioManager>().UseLibraryClips();
    services.AddComponent<AnalyticsManager>();

    platform::SceneObject& ui = scene.CreateObject("UI");
    ui.AddComponent<UIManager>();
    ui.AddComponent<EndGamePopup>();
    ui.AddComponent<NewUnitPopup>();

    platform::SceneObject& manager = scene.CreateObject("GameManager");
    auto& game = manager.AddComponent<GameManager>();
    game.excelData = data.sheets;
    game.levelResource = data.levels;
    game.monsterResource =
        std::make_shared<const MonsterResource>(UnitTemplates::Build(engine, *data.units));
    game.monsterContainer = monsters.ref();
    game.spawnMonsterFx = BattleEffects::Spawn();
    game.winFx = platform::Ref<platform::ParticleEffect>(&winFx);
    game.maps = std::move(maps);
    game.maps2 = std::move(maps2);
    game.cellMark = cellMark.ref();
    manager.AddComponent<BattleContext>();
    manager.AddComponent<Grabber>().cellCursor = cursor.ref();

    scene.CreateObject("DevOverlay").AddComponent<DevOverlay>();
}

}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
    RegisterGameScenes(engine, BattleData::Load(platform::Device::AssetsFolder()));
}

void RegisterGameScenes(platform::Engine& engine, BattleData data) {
    engine.RegisterScene(LOADING_SCENE, "Loading", BuildLoadingScene);
    engine.RegisterScene(GAME_SCENE, "Game",
                         [data](platform::Scene& scene) { BuildGameScene(scene, data); });
}

}  // namespace content
