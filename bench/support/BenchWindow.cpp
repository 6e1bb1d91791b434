/*
 * Picks SDL's drivers through the environment, opens one window with vsync off and wraps it, then
 * builds a label that names the conditions of a run.
 */
#include "support/BenchWindow.h"

#include <cstdlib>
#include <thread>

#include "platform/log/Log.h"

std::unique_ptr<BenchWindow> BenchWindow::Open(bool useDisplay) {
    // The final 0 keeps a value already in the environment; both variables must be set before
    // Create, as SDL reads them when it starts up.
    setenv("SDL_VIDEODRIVER", useDisplay && std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen",
           0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::WindowOptions options;
    options.vsync = false;
    std::unique_ptr<platform::Window> window = platform::Window::Create(options);
    if (!window) {
        platform::Log::Error("Benchmark: no window to draw into");
        return nullptr;
    }
    return std::unique_ptr<BenchWindow>(new BenchWindow(std::move(window)));
}

std::string BenchWindow::Label(int msaaSamples) const {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return window_->VideoDriver() + ", " + window_->GlRenderer().substr(0, 8) + ", " +
           std::to_string(std::thread::hardware_concurrency()) +
           " cores, LP_NUM_THREADS=" + (threads != nullptr ? threads : "unset") + ", msaa " +
           std::to_string(msaaSamples);
}
