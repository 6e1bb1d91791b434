#pragma once

#include <optional>
#include <string>

#include "app/InputScriptPlayer.h"
#include "app/Options.h"

namespace platform {
class Engine;
}

namespace app {

// The developer flags of a game run: the simulated notch, the input script and the UI dump
// at exit. Made once the engine's systems are in place, before the first frame.
class RunTools {
public:
    // Reads and checks the input script: platform::DataError on a fault.
    RunTools(platform::Engine& engine, const Options& options);

    // Before engine.Step of `frame` (0 for the run's first): false when a script step failed
    // (already logged), and the run should end with exit code 1.
    bool BeforeFrame(int frame);
    // How many frames a headless run takes: --frames, else through the script's last step,
    // else one.
    int HeadlessFrames() const;
    // At the end of the run: writes the dump, tries the pending writes of a failing save once
    // more and gives the exit code (1 when the dump or the save fails).
    int Finish(int exitCode);

private:
    platform::Engine& engine_;
    const Options& options_;
    std::optional<InputScriptPlayer> script_;
};

}  // namespace app
