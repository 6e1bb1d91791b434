// Start-up and peak memory of the window game against a bare SDL2 + GL window, each a fresh
// process, measured from outside in the same run: the time from just before exec to the
// return of the first swap that shows a frame (noted by a preloaded stopwatch, the same for
// both), and the peak resident memory the kernel reports for the process (wait4).
//
// Per round: the bare window; the same window drawing one triangle; the game's 15-against-15 fight
// (bench/web/fight-15.json, 700 frames) in an empty data folder ("cold": the font, the shaders and
// the sprites are made, the first start); the same fight in a fresh folder that holds only that
// run's cache/
// ("warm"). The game's own log figure of the first frame is shown beside the outside one.
//
// The first frame is the bare window's one swap, a clear, and the game's first swap that
// shows the loading screen. On a cold start that is its second: the window's opening colour
// comes first. On a warm start the game shows, in place of the opening colour, its launch
// picture: the first frame of the loading screen that the cold run drew and kept, shown only
// when it fits this window, build and options (the game's window test checks that it is that
// frame, byte for byte), and its log says "Launch picture shown"; then the first swap is
// counted. The game's "First frame presented" line is logged at the same swap either way.
// --look checks the choice from outside: the stopwatch then reads the middle column of each
// swap's frame, and a counted swap that shows one flat colour, or a picture before it, fails
// the run. That read costs the driver about 0.7 ms and 2.4 MB, so the timed runs leave it out.
//
//   bench_start [--rounds N] [--game PATH] [--frames N] [--look]
// 5 rounds of the merge-arena built beside it, 700 frames (fewer: start-up only, the fight
// not reached); DISPLAY set: under Xvfb.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
    double firstFrameMs = 0.0;  // exec to the first frame shown, from outside
    double loggedMs = -1.0;     // what the game's log says of the same
    double peakMb = 0.0;
    int swap = 0;                // which swap was counted, from 1
    bool launchPicture = false;  // the log says the launch picture was shown
    bool ok = false;
};

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// What one run's stopwatch noted: when each swap returned and, with --look, whether it showed
// a picture.
struct Swaps {
    int64_t before = 0;  // just before exec
    std::vector<int64_t> ns;
    std::vector<bool> picture;
};

// Runs `args` with the stopwatch preloaded; false when it could not run or failed.
bool Run(std::vector<std::string> args, bool look, const fs::path& swapFile, Swaps& swaps,
         double& peakMb) {
    fs::remove(swapFile);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 &&
            std::strncmp(*e, "MA_SWAP_CLOCK_FILE=", 19) != 0 &&
            std::strncmp(*e, "MA_SWAP_CLOCK_LOOK=", 19) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back(std::string("LD_PRELOAD=") + MA_SWAP_CLOCK_LIBRARY);
    env.push_back("MA_SWAP_CLOCK_FILE=" + swapFile.string());
    if (look) {
        env.push_back("MA_SWAP_CLOCK_LOOK=1");
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    swaps.before = MonotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    std::ifstream in(swapFile);
    for (std::string line; std::getline(in, line);) {
        swaps.ns.push_back(std::atoll(line.c_str()));
        swaps.picture.push_back(line.find("picture") != std::string::npos);
    }
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The sample of a run whose first frame is swap `counted` (from 1).
Sample Counted(const Swaps& swaps, int counted, double peakMb) {
    Sample s;
    if (counted < 1 || static_cast<size_t>(counted) > swaps.ns.size()) {
        return s;
    }
    s.swap = counted;
    s.firstFrameMs =
        static_cast<double>(swaps.ns[static_cast<size_t>(counted - 1)] - swaps.before) / 1e6;
    s.peakMb = peakMb;
    s.ok = true;
    return s;
}

Sample RunBare(const fs::path& bare, bool look, const fs::path& swapFile, bool triangle = false) {
    Swaps swaps;
    double peakMb = 0.0;
    std::vector<std::string> args{bare.string()};
    if (triangle) {
        args.push_back("--triangle");
    }
    if (!Run(std::move(args), look, swapFile, swaps, peakMb)) {
        return {};
    }
    return Counted(swaps, 1, peakMb);
}

bool LoggedLaunchPicture(const fs::path& log) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("Launch picture shown") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::optional<double> LoggedFirstFrameMs(const fs::path& log) {
    std::ifstream in(log);
    const std::string key = "First frame presented ";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(key);
        if (at != std::string::npos) {
            return std::atof(line.c_str() + at + key.size());
        }
    }
    return std::nullopt;
}

// The fight's steps run to frame 539; a shorter run is start-up only, without them.
constexpr int kFightFrames = 700;

Sample RunGame(const fs::path& game, int frames, bool look, const fs::path& data,
               const fs::path& swapFile) {
    std::vector<std::string> args{game.string(),          "--window", "540x960", "--frames",
                                  std::to_string(frames), "--seed",   "1",       "--data-dir",
                                  data.string()};
    if (frames >= kFightFrames) {
        const fs::path script = fs::path(MA_SOURCE_DIR) / "bench/web/fight-15.json";
        args.insert(args.end(), {"--developer", "--input-script", script.string()});
    }
    Swaps swaps;
    double peakMb = 0.0;
    if (!Run(std::move(args), look, swapFile, swaps, peakMb)) {
        return {};
    }
    const fs::path log = data / "merge-arena.log";
    const bool launchPicture = LoggedLaunchPicture(log);
    Sample s = Counted(swaps, launchPicture ? 1 : 2, peakMb);
    s.launchPicture = launchPicture;
    s.loggedMs = LoggedFirstFrameMs(log).value_or(-1.0);
    if (look && s.ok) {
        for (int i = 1; i < s.swap; ++i) {
            if (swaps.picture[static_cast<size_t>(i - 1)]) {
                std::printf("swap %d of %s showed a picture before the counted one\n", i,
                            data.string().c_str());
                s.ok = false;
            }
        }
        if (!swaps.picture[static_cast<size_t>(s.swap - 1)]) {
            std::printf("the counted swap %d of %s showed one flat colour\n", s.swap,
                        data.string().c_str());
            s.ok = false;
        }
    }
    return s;
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Range(const std::vector<double>& v, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, Median(v), decimals,
                  *std::min_element(v.begin(), v.end()), decimals,
                  *std::max_element(v.begin(), v.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    // Another build's game (one built before a change) in the same run as this bare window.
    fs::path game = fs::path(MA_BINARY_DIR) / "merge-arena";
    int frames = kFightFrames;
    bool look = false;
    for (int i = 1; i < argc; ++i) {
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--look") == 0) {
            look = true;
        } else if (valued && std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (valued && std::strcmp(argv[i], "--frames") == 0) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (valued && std::strcmp(argv[i], "--game") == 0) {
            game = argv[++i];
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    char folder[] = "/tmp/merge-arena-bench-start-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return 1;
    }
    const fs::path root(folder);
    const fs::path swapFile = root / "swaps";
    const fs::path bare = fs::path(MA_BINARY_DIR) / "bench/start/bench_bare_window";
    std::vector<double> bareMs, coldMs, warmMs, coldLog, warmLog, bareMb, coldMb, warmMb, ratio;
    std::vector<double> drawMs, drawMb, drawRatio;
    std::printf("%-6s %10s %10s %10s %10s %10s %9s %9s %9s %6s %6s\n", "round", "bare_ms",
                "warm_ms", "warm_log", "cold_ms", "cold_log", "bare_mb", "cold_mb", "warm_mb",
                "w_swap", "c_swap");
    int failed = 0;
    int warmPictures = 0;
    int coldPictures = 0;
    for (int r = 0; r < rounds; ++r) {
        const fs::path cold = root / ("cold" + std::to_string(r));
        const fs::path warm = root / ("warm" + std::to_string(r));
        const Sample b = RunBare(bare, look, swapFile);
        const Sample d = RunBare(bare, look, swapFile, true);
        const Sample c = RunGame(game, frames, look, cold, swapFile);
        fs::create_directories(warm);
        std::error_code error;
        fs::copy(cold / "cache", warm / "cache", fs::copy_options::recursive, error);
        const Sample w = RunGame(game, frames, look, warm, swapFile);
        if (!b.ok || !d.ok || !c.ok || !w.ok || error) {
            std::printf("%-6d a run failed (bare %d, triangle %d, cold %d, warm %d)\n", r, b.ok,
                        d.ok, c.ok, w.ok);
            ++failed;
            continue;
        }
        std::printf("%-6d %10.1f %10.1f %10.0f %10.1f %10.0f %9.1f %9.1f %9.1f %6d %6d\n", r,
                    b.firstFrameMs, w.firstFrameMs, w.loggedMs, c.firstFrameMs, c.loggedMs,
                    b.peakMb, c.peakMb, w.peakMb, w.swap, c.swap);
        warmPictures += w.launchPicture ? 1 : 0;
        coldPictures += c.launchPicture ? 1 : 0;
        bareMs.push_back(b.firstFrameMs);
        warmMs.push_back(w.firstFrameMs);
        coldMs.push_back(c.firstFrameMs);
        warmLog.push_back(w.loggedMs);
        coldLog.push_back(c.loggedMs);
        bareMb.push_back(b.peakMb);
        coldMb.push_back(c.peakMb);
        warmMb.push_back(w.peakMb);
        ratio.push_back(w.firstFrameMs / b.firstFrameMs);
        drawMs.push_back(d.firstFrameMs);
        drawMb.push_back(d.peakMb);
        drawRatio.push_back(w.firstFrameMs / d.firstFrameMs);
    }
    fs::remove_all(root);
    if (bareMs.empty()) {
        return 1;
    }
    std::vector<double> own, ownOverDraw;
    for (size_t i = 0; i < coldMb.size(); ++i) {
        own.push_back(coldMb[i] - bareMb[i]);
        ownOverDraw.push_back(coldMb[i] - drawMb[i]);
    }
    std::printf("\nmedian (min-max) over %zu rounds\n", bareMs.size());
    std::printf("  first frame from exec, bare window   %s ms\n", Range(bareMs).c_str());
    std::printf("  first frame from exec, game warm     %s ms (log: %s)\n", Range(warmMs).c_str(),
                Range(warmLog).c_str());
    std::printf("  first frame from exec, game cold     %s ms (log: %s)\n", Range(coldMs).c_str(),
                Range(coldLog).c_str());
    // Two decimals: the goal (1.25) sits between what one decimal can tell apart.
    std::printf("  warm / bare, same round              %s\n", Range(ratio, 2).c_str());
    std::printf("  launch picture shown                 warm %d, cold %d of %zu\n", warmPictures,
                coldPictures, bareMs.size());
    std::printf("  peak RSS, bare window                %s MB\n", Range(bareMb).c_str());
    std::printf("  peak RSS, game cold (first start)    %s MB\n", Range(coldMb).c_str());
    std::printf("  peak RSS, game warm                  %s MB\n", Range(warmMb).c_str());
    std::printf("  game's own share (cold - bare)       %s MB\n", Range(own).c_str());
    // A window that draws one triangle: what drawing anything costs on this driver.
    std::printf("  first frame, window drawing one triangle %s ms\n", Range(drawMs).c_str());
    std::printf("  warm / that window, same round       %s\n", Range(drawRatio, 2).c_str());
    std::printf("  peak RSS, window drawing one triangle %s MB\n", Range(drawMb).c_str());
    std::printf("  game's share over it (cold - that)   %s MB\n", Range(ownOverDraw).c_str());
    return failed == 0 ? 0 : 1;
}
