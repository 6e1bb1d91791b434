// Preloaded into a measured program: notes on CLOCK_MONOTONIC when each of its first swaps of
// a GL window returns, one line of nanoseconds each, in the file MA_SWAP_CLOCK_FILE names. The
// same stopwatch for the game and the bare window, without trusting either's own clock.
//
// With MA_SWAP_CLOCK_LOOK=1 each line also says what the swap showed, "flat" (one colour, as
// an opening colour or the bare window's clear) or "picture": a check of which swap is the
// first frame, kept out of the timed runs since reading the back buffer costs the driver
// about 0.7 ms and 2.4 MB.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kSwapsNoted = 4;
int swaps = 0;

// GL's names, which this library takes from the driver rather than from a GL header.
constexpr unsigned kReadFramebuffer = 0x8CA8;
constexpr unsigned kReadFramebufferBinding = 0x8CAA;
constexpr unsigned kPixelPackBufferBinding = 0x88ED;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kUnsignedByte = 0x1401;

// The column through the middle of the back buffer, about to be shown: one colour all the
// way down, or not. A loading screen's sky alone is a gradient. Reading it waits for the
// frame's drawing, which the swap would wait for anyway.
bool ShowsAPicture(SDL_Window* window) {
    using GetIntegerv = void (*)(unsigned, int*);
    using BindFramebuffer = void (*)(unsigned, unsigned);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    static const auto getIntegerv =
        reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    static const auto bindFramebuffer =
        reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    static const auto readPixels =
        reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (getIntegerv == nullptr || bindFramebuffer == nullptr || readPixels == nullptr ||
        width <= 0 || height <= 0) {
        return false;
    }
    int pack = 0;
    int read = 0;
    getIntegerv(kPixelPackBufferBinding, &pack);
    getIntegerv(kReadFramebufferBinding, &read);
    if (pack != 0) {
        return false;
    }
    std::vector<unsigned char> column(static_cast<size_t>(height) * 4);
    bindFramebuffer(kReadFramebuffer, 0);
    readPixels(width / 2, 0, 1, height, kRgba, kUnsignedByte, column.data());
    bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
    for (size_t i = 4; i < column.size(); i += 4) {
        if (std::memcmp(column.data(), column.data() + i, 3) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (swaps >= kSwapsNoted) {
        real(window);
        return;
    }
    static const bool look = std::getenv("MA_SWAP_CLOCK_LOOK") != nullptr;
    const bool picture = look && ShowsAPicture(window);
    real(window);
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
    char line[48];
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const int n =
        look ? std::snprintf(line, sizeof line, "%lld %s\n", ns, picture ? "picture" : "flat")
             : std::snprintf(line, sizeof line, "%lld\n", ns);
    if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
        // Nothing to do: the harness reports a missing note.
    }
    close(fd);
}
