/*
 * Sets SDL's driver variables before creating the one window that the benchmarks share, then
 * describes the driver and thread setup in a label for their results.
 */
#include "support/BenchWindow.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/log/Log.h"

std::unique_ptr<BenchWindow> BenchWindow::Open(bool useDisplay) {
    // The final 0 keeps a value the caller already exported; SDL reads these variables when it
    // starts, so they come before Window::Create.
    setenv("SDL_VIDEODRIVER", useDisplay && std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen",
           0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::WindowOptions options;
    options.vsync = false;
    // MA_BENCH_WINDOW=1080x1920 measures another screen (off-screen for one bigger than the
    // X display's).
    if (const char* size = std::getenv("MA_BENCH_WINDOW")) {
        int w = 0;
        int h = 0;
        // "1080x" fills only one number, so the default size stays.
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            options.size = {w, h};
        }
    }
    std::unique_ptr<platform::Window> window = platform::Window::Create(options);
    if (!window) {
        platform::Log::Error("Benchmark: no window to draw into");
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<BenchWindow>(new BenchWindow(std::move(window)));
}

std::string BenchWindow::Label(int msaaSamples) const {
    const char* threads = std::getenv("LP_NUM_THREADS");
    // substr keeps at most eight characters, so "llvmpipe (LLVM" becomes "llvmpipe".
    return window_->VideoDriver() + ", " + window_->GlRenderer().substr(0, 8) + ", " +
           std::to_string(std::thread::hardware_concurrency()) +
           " cores, LP_NUM_THREADS=" + (threads != nullptr ? threads : "unset") + ", msaa " +
           std::to_string(msaaSamples);
}
