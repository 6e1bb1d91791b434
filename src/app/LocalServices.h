#pragma once

#include "app/Options.h"

namespace platform {
class Engine;
}

namespace app {

// Hands the engine the desktop program's analytics (files in the data folder) and
// notifications (planned into the store), before any scene starts.
void InstallLocalServices(platform::Engine& engine, const Options& options);

}  // namespace app
