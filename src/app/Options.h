#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace app {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool gles = false;
    std::string dataDir;  // empty: the per-user data folder
    std::string assetsDir;
    std::optional<int> frames;
    std::optional<uint64_t> seed;
    std::string screenshot;
    // The launch picture as the window showed it, read back from the window (when one was).
    std::string launchScreenshot;
    glm::ivec2 window{540, 960};
    // MSAA samples; -1 picks 4x on hardware GL and none on a software renderer, where it
    // costs more than the frame budget.
    int msaa = -1;
    // Logs every pointer press and release with its position (window tests read it).
    bool traceInput = false;
    // The cheat panel on the back key and the F-key overlay; a player's game has neither.
    bool developer = false;
    // Checks by script: the UI tree written at exit, scripted input, a simulated notch.
    std::string dumpUi;
    std::string inputScript;
    int safeAreaTop = 0;  // window pixels
    // Moves the game's UTC clock, so the idle and daily rewards can be seen without waiting.
    int64_t utcShiftSeconds = 0;
    // Starts as if the player had tapped the planned reminder of this id.
    std::optional<int> openedByNotification;
    // When the process started (exec), for the start-up time of the first frame; main sets it
    // from platform::ProcessClock.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace app
