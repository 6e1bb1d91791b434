#include "app/GameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/LaunchImage.h"
#include "app/RunTools.h"
#include "app/SpriteBaker.h"
#include "app/UiDump.h"
#include "content/ui/LoadingScreenFactory.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/HostPage.h"
#include "platform/core/MainLoop.h"
#include "platform/core/StopSignal.h"
#include "platform/core/WorkerThread.h"
#include "platform/debuggui/DebugGuiSystem.h"
#include "platform/device/Device.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/FramePresenter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/VideoSubsystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"
#include "services/AudioOutput.h"

namespace app {
namespace {

using platform::Input;
using platform::Key;
using platform::Log;

constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;

std::optional<Key> MapKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    return std::nullopt;
}

void Trace(bool enabled, const char* what, glm::vec2 p) {
    if (enabled) {
        Log::Info(std::string("Pointer ") + what + " at (" + std::to_string(static_cast<int>(p.x)) +
                  ", " + std::to_string(static_cast<int>(p.y)) + ")");
    }
}

// Feeds one SDL event to the engine's input; false when the window is asked to close.
bool Dispatch(const SDL_Event& e, platform::Window& window, platform::Engine& engine, bool trace) {
    Input& in = engine.input();
    glm::vec2 size = window.Size();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                in.PointerDown({e.button.x, e.button.y});
                Trace(trace, "down", {e.button.x, e.button.y});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                in.PointerUp({e.button.x, e.button.y});
                Trace(trace, "up", {e.button.x, e.button.y});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                in.PointerMove({e.motion.x, e.motion.y});
            }
            break;
        case SDL_FINGERDOWN:
            in.PointerDown({e.tfinger.x * size.x, e.tfinger.y * size.y}, Input::Source::Touch,
                           static_cast<long>(e.tfinger.fingerId));
            break;
        case SDL_FINGERMOTION:
            in.PointerMove({e.tfinger.x * size.x, e.tfinger.y * size.y}, Input::Source::Touch,
                           static_cast<long>(e.tfinger.fingerId));
            break;
        case SDL_FINGERUP:
            in.PointerUp({e.tfinger.x * size.x, e.tfinger.y * size.y}, Input::Source::Touch,
                         static_cast<long>(e.tfinger.fingerId));
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0) {
                if (auto key = MapKey(e.key.keysym.sym)) {
                    in.KeyDown(*key);
                }
            }
            break;
        case SDL_KEYUP:
            if (auto key = MapKey(e.key.keysym.sym)) {
                in.KeyUp(*key);
            }
            break;
        default:
            break;
    }
    return true;
}

// The UI's pictures, rasterised for this window's pixel density (cached between runs).
void UseSpriteAtlas(platform::Engine& engine, platform::IRenderer& renderer, glm::ivec2 drawable) {
    float scale =
        std::max(0.5f, static_cast<float>(drawable.x) / platform::ui::UISystem::CANVAS_WIDTH);
    auto atlas = std::make_shared<platform::SpriteAtlas>(SpriteBaker::Load(
        platform::Device::AssetsFolder() / "ui", scale, platform::Device::DataFolder() / "cache",
        platform::Device::ProgramFolder() / SpriteBaker::HELPER));
    atlas->Upload(renderer);
    atlas->ReleasePicture();
    engine.System<platform::ui::UISystem>().UseAtlas(atlas);
}

}  // namespace

int RunHeadless(platform::Engine& engine, const Options& options) {
    // The layout of a headless run follows --window as the window's would.
    engine.SetScreenSize(options.window);
    engine.System<platform::GraphicsSystem>().SetNeverDrawn(true);
    engine.System<AudioOutput>().SetNeverHeard(true);
    RunTools tools(engine, options);
    int frames = tools.HeadlessFrames();
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        if (!tools.BeforeFrame(i)) {
            return tools.Finish(1);
        }
        engine.Step(HEADLESS_FRAME_TIME);
        // A stop asked for is a normal end of the game, as closing its window is.
        if (platform::StopSignal::Requested()) {
            Log::Info("Stopped by signal " + std::to_string(platform::StopSignal::Number()));
            break;
        }
    }
    return tools.Finish(0);
}

namespace {

// The screen in window points and the pixels drawn per point, as the UI sizes its
// pictures by them.
void SetScreen(platform::Engine& engine, const platform::Window& window) {
    const glm::ivec2 points = window.Size();
    engine.SetScreenSize(points);
    engine.SetPixelsPerPoint(points.x > 0 ? static_cast<float>(window.DrawableSize().x) /
                                                static_cast<float>(points.x)
                                          : 1.0f);
}

// What a window run keeps from one frame to the next: on the heap, since in the browser the
// frames come from the page after RunWindow has returned to it.
struct WindowRun {
    std::shared_ptr<platform::Engine> engine;
    Options options;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::FramePresenter> presenter;
    std::unique_ptr<RunTools> tools;
    std::unique_ptr<LaunchImage> launch;
    platform::GraphicsSystem* graphics = nullptr;
    platform::DebugGuiSystem* gui = nullptr;
    uint64_t frequency = 0;
    uint64_t last = 0;
    int frame = 0;
    int exitCode = 0;

    bool Frame();
    int Finish();
};

bool WindowRun::Frame() {
    platform::Engine& e = *engine;
    if (e.QuitRequested()) {
        return false;
    }
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (window->HandleEvent(event)) {
            renderer->SetWindowSize(window->DrawableSize());
            SetScreen(e, *window);
        }
        running = Dispatch(event, *window, e, options.traceInput) && running;
    }
    if (!running) {
        return false;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    graphics->SetDrawingEnabled(window->ShouldRender());
    gui->SetDrawingEnabled(window->ShouldRender());
    if (!tools->BeforeFrame(frame)) {
        exitCode = 1;
        return false;
    }
    e.Step(dt);
    ++frame;
    bool lastFrame = options.frames && frame >= *options.frames;
    if (window->ShouldRender()) {
        if (frame == 1) {
            launch->KeepFirstFrame(*window);
        }
        if (lastFrame && !options.screenshot.empty() &&
            !renderer->ReadPixels().WritePng(options.screenshot)) {
            Log::Error("Cannot write the screenshot " + options.screenshot);
            exitCode = 1;
        }
        presenter->Submit();
        // The first picture goes up at once, ahead of the atlas that loads behind it; the
        // last because no next frame will show it.
        if (frame == 1 || lastFrame) {
            presenter->Present();
        }
        if (frame == 1) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - options.started);
            // Behind a launch picture this is the second frame on screen, the first drawn.
            Log::Info(std::string(launch->Shown() ? "First drawn frame presented "
                                                  : "First frame presented ") +
                      std::to_string(ms.count()) + " ms after start");
        }
    } else {
        presenter->Present();
        // Nothing on screen would show a frame: idle instead of spinning.
        if (!platform::MainLoop::DisplayPaced()) {
            SDL_Delay(50);
        }
    }
    if (frame == 1) {
        // The sounds are synthesised on a worker while the loading bar fills; started after
        // the first frame is up, so the worker does not slow the window and the GL driver
        // coming up (both fault in memory, and take the process's memory lock to do it).
        e.System<AudioOutput>().PrepareLibrary();
        // The loading screen draws without pictures; the atlas comes in behind its first
        // frame.
        UseSpriteAtlas(e, *renderer, window->DrawableSize());
        launch->AfterFirstFrame(*window);
    }
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    platform::MainLoop::RecordFrameWork(spent * 1000.0);
    int fps = e.time().targetFrameRate();
    if (fps > 0 && !platform::MainLoop::DisplayPaced()) {
        double left = 1.0 / fps - spent;
        if (left > 0.002) {
            SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    if (lastFrame) {
        return false;
    }
    if (platform::StopSignal::Requested()) {
        Log::Info("Stopped by signal " + std::to_string(platform::StopSignal::Number()));
        return false;
    }
    return true;
}

int WindowRun::Finish() {
    // The renderer goes before the engine's objects; nothing may draw with it after this.
    graphics->SetBeforeWindowFrame(nullptr);
    graphics->SetRenderer(nullptr);
    platform::HostPage::SetUiDumpSource(nullptr);
    launch->Finish();
    if (options.frames) {
        // Runs of a set length are the ones measured; this is what /usr/bin/time -v calls
        // the maximum resident set size, as far as the kernel has counted it yet (it updates
        // its count lazily, so the figure at exit can be a few MB higher).
        Log::Info("Frame work of the last 120: " + platform::MainLoop::FrameSummary(120));
        Log::Info("Peak resident memory " +
                  std::to_string(platform::Device::PeakResidentBytes() / (1024 * 1024)) + " MB");
    }
    return tools->Finish(exitCode);
}

}  // namespace

int RunWindow(const std::shared_ptr<platform::Engine>& engine, const Options& options,
              bool launchPicture) {
    auto run = std::make_shared<WindowRun>();
    run->engine = engine;
    run->options = options;
    platform::WindowOptions wo;
    wo.size = options.window;
    wo.gles = options.gles;
    wo.firstColour = content::ui::LOADING_SKY_TOP;
    const std::filesystem::path cacheFolder = platform::Device::DataFolder() / "cache";
    // Video comes up before the workers below start (see VideoSubsystem); the window takes
    // its own hold.
    const platform::VideoSubsystem video;
    // The font needs no window: read, or on a first start baked, while the window and its
    // GL context come up.
    std::shared_future<std::optional<platform::FontAtlas>> font =
        platform::StartInBackground([cacheFolder] {
            platform::FontAtlasOptions fontOptions;
            fontOptions.cacheFolder = cacheFolder;
            return platform::FontAtlas::Load(platform::FontAtlas::DefaultFontPath(), fontOptions);
        }).share();
    // Read beside the window's creation and shown in place of its opening colour, before
    // the renderer and the scene exist.
    run->launch = std::make_unique<LaunchImage>(options, cacheFolder, launchPicture);
    LaunchImage* launch = run->launch.get();
    wo.firstFrame = [launch](platform::Window& window) { return launch->ShowStored(window); };
    run->window = platform::Window::Create(wo);
    if (!run->window) {
        Log::Error("Could not open the game window");
        return 1;
    }
    platform::RendererOptions ro = platform::RendererOptions::ForWindow(*run->window);
    ro.fontCacheFolder = cacheFolder;
    ro.programCacheFolder = cacheFolder;
    ro.font = std::move(font);
    if (options.msaa >= 0) {
        ro.msaaSamples = options.msaa;
    }
    run->renderer = platform::Renderer::Create(ro);
    // The renderer keeps a copy; this one would stay for the whole run.
    ro.font = {};
    if (!run->renderer) {
        Log::Error("Could not start the renderer");
        return 1;
    }
    SetScreen(*engine, *run->window);
    // The window build is heard; headless runs keep the silent recording backend.
    engine->System<AudioOutput>().UseBackend(std::make_unique<platform::MixerAudioBackend>());
    run->graphics = &engine->System<platform::GraphicsSystem>();
    run->graphics->SetRenderer(run->renderer.get());
    // Made after the graphics system, so the debug GUI draws over the scene.
    run->gui = &engine->System<platform::DebugGuiSystem>();
    run->gui->EnableDrawing(run->window->IsGles());
    run->presenter = std::make_unique<platform::FramePresenter>(*run->window, *run->renderer);
    platform::FramePresenter* presenter = run->presenter.get();
    run->graphics->SetBeforeWindowFrame([presenter] { presenter->Present(); });
    run->tools = std::make_unique<RunTools>(*engine, run->options);
    platform::Engine* e = engine.get();
    platform::HostPage::SetUiDumpSource([e] { return UiDump(*e).dump(); });
    run->frequency = SDL_GetPerformanceFrequency();
    run->last = SDL_GetPerformanceCounter();
    return platform::MainLoop::Run([run] { return run->Frame(); }, [run] { return run->Finish(); });
}

}  // namespace app
