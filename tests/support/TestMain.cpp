// The main of every test program: fixes the SDL drivers (with none set and no display SDL
// silently picks another) and keeps Mesa's shader cache in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Log.h"

// libdbus (which SDL loads when a display is around) keeps a buffer for the life of the
// process; that is its own, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

#if MA_TEST_GL
// Mesa and libdbus keep allocations of their own until exit; leaks are checked elsewhere.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if MA_TEST_GL
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DIR", MA_BINARY_DIR "/mesa-cache", 0);
#else
    setenv("SDL_VIDEODRIVER", "dummy", 0);
#endif
    // Tests assert log lines through captures; keep the console to warnings and errors.
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
