#pragma once

#include <memory>
#include <string>

#include "platform/render/Window.h"

// The one window a benchmark program draws into, opened once before any benchmark runs and
// kept for all of them: bringing SDL's video up and down for every repetition made some
// runs under Xvfb fail part-way ("x11 not available"), and a repetition without a window
// then aborted the whole program when the repetitions were summed up.
class BenchWindow {
public:
    // The X display when DISPLAY is set and `useDisplay` (run it under Xvfb), else off-screen
    // EGL, unless SDL_VIDEODRIVER names a driver. Logs and returns null when no window opens.
    static std::unique_ptr<BenchWindow> Open(bool useDisplay = true);

    platform::Window& window() { return *window_; }
    // Driver, renderer, cores and LP_NUM_THREADS, for the benchmark's label.
    std::string Label(int msaaSamples) const;

private:
    explicit BenchWindow(std::unique_ptr<platform::Window> window) : window_(std::move(window)) {}

    std::unique_ptr<platform::Window> window_;
};
