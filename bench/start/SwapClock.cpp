// Preloaded into a measured program: notes on CLOCK_MONOTONIC when each of its first swaps of
// a GL window returns, one line of nanoseconds each, in the file MA_SWAP_CLOCK_FILE names. The
// same stopwatch for the game and the bare window, without trusting either's own clock.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSwapsNoted = 4;
int swaps = 0;

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    if (swaps >= kSwapsNoted) {
        return;
    }
    ++swaps;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* file = std::getenv("MA_SWAP_CLOCK_FILE");
    if (file == nullptr) {
        return;
    }
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
        // Nothing to do: the harness reports a missing note.
    }
    close(fd);
}
