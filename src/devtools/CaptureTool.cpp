/*
 * Photographs every level of each monster template through a hidden window and reports success as
 * an exit code. The data is loaded first, then window and renderer are created, and the renderer
 * is attached to the engine before the templates and the scene are built. A Photographer component
 * does the shooting while the loop here steps the engine, and the number of pictures taken decides
 * the result.
 */
#include "devtools/CaptureTool.h"

#include <cstdlib>
#include <filesystem>

#include "content/battle/BattleData.h"
#include "content/battle/UnitTemplates.h"
#include "devtools/Photographer.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "sheets/Deserializer.h"
#include "units/Monster.h"

namespace {

constexpr glm::ivec2 PICTURE_SIZE{512, 512};
// Ends a shoot that never finishes: at 60 steps a second this is about 333 seconds of engine time.
constexpr int MAX_FRAMES = 20000;

}  // namespace

int RunCapture(const std::string& outDir) {
    // With no driver set and no display SDL would pick another one silently.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 in setenv keeps a driver the caller has already chosen. Either way the variable
    // is set by now, so getenv doesn't hand std::string a null pointer.
    platform::Log::Info(std::string("Capture video driver: ") + std::getenv("SDL_VIDEODRIVER"));
    content::BattleData data = content::BattleData::Load(platform::Device::AssetsFolder());

    platform::Engine engine;
    platform::WindowOptions wo;
    wo.size = PICTURE_SIZE;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    auto window = platform::Window::Create(wo);
    if (!window) {
        platform::Log::Error("Could not open a window for the capture");
        return 1;
    }
    platform::RendererOptions ro;
    ro.gles = window->IsGles();
    ro.windowSize = window->DrawableSize();
    ro.fontCacheFolder = platform::Device::DataFolder() / "cache";
    auto renderer = platform::Renderer::Create(ro);
    if (!renderer) {
        platform::Log::Error("Could not start the renderer for the capture");
        return 1;
    }
    auto& graphics = engine.System<platform::GraphicsSystem>();
    graphics.SetRenderer(renderer.get());
    engine.SetScreenSize(PICTURE_SIZE);

    Deserializer::Deserialize(*data.sheets);
    MonsterResource resource = content::UnitTemplates::Build(engine, *data.units);
    platform::Scene& scene = engine.CreateScene("Capture");
    // The figures face +z: the camera looks back at them from there.
    platform::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 1.5f, 3.4f});
    cameraObject.transform().SetEulerAngles({15.0f, 180.0f, 0.0f});
    cameraObject.AddComponent<platform::Camera>().fieldOfView = 35.0f;

    platform::SceneObject& photographer = scene.CreateObject("Photographer");
    auto& shooter = photographer.AddComponent<Photographer>();
    shooter.root = outDir;
    shooter.folder.clear();
    shooter.delay = 0.05f;
    // One picture is due per level, so templates with 3 and 4 levels make 7.
    int expected = 0;
    for (const MonsterTemplate& t : resource.datas) {
        platform::SceneObject& unit = engine.Instantiate(*t.prefab);
        shooter.monsters.push_back(platform::Ref<Monster>(unit.GetComponent<Monster>()));
        expected += t.levelCount;
    }
    for (int frame = 0; frame < MAX_FRAMES && !shooter.IsDone(); ++frame) {
        // A fixed step keeps engine time independent of how fast the machine renders.
        engine.Step(1.0 / 60.0);
    }
    int taken = shooter.PicturesTaken();
    // Locals are destroyed in reverse order, so the renderer goes before the engine. Detaching it
    // here keeps the graphics system from holding a dangling pointer during the engine's teardown.
    graphics.SetRenderer(nullptr);
    // Also catches a run stopped by the frame limit, since its count falls short.
    if (taken != expected) {
        platform::Log::Error("Capture wrote " + std::to_string(taken) + " of " +
                             std::to_string(expected) + " pictures");
        return 1;
    }
    platform::Log::Info("Capture wrote " + std::to_string(taken) + " pictures to " + outDir);
    return 0;
}
