#pragma once

#include <memory>

#include "app/Options.h"

namespace platform {
class Engine;
}

namespace app {

// Runs the engine until it quits or the frame budget is spent: headless on a virtual clock,
// or in the window with SDL's events and the GL renderer. Returns the exit code.
int RunHeadless(platform::Engine& engine, const Options& options);
// The window run shares the engine: in the browser its frames outlive the call. A run that
// opens on the loading screen shows the last start's picture of it first, and keeps its own.
int RunWindow(const std::shared_ptr<platform::Engine>& engine, const Options& options,
              bool launchPicture);

}  // namespace app
