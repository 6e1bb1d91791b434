/*
 * Runs the game's frame callback until it returns false, then calls the finish callback, while
 * keeping a rolling history of frame timings. Natively this is a blocking loop that returns
 * finish's result; in the browser the page calls a tick for each frame, and the result goes to the
 * page's script instead. Both paths go through the same timing wrapper, which records
 * start-to-start intervals. Work times enter the history only when a caller reports them, and the
 * summary reads both series.
 */
#include "platform/core/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

constexpr size_t KEPT_FRAMES = 600;
using Clock = std::chrono::steady_clock;

struct FrameRecord {
    std::deque<double> work;
    std::deque<double> interval;
    std::optional<Clock::time_point> lastStart;
};

FrameRecord& Record() {
    static FrameRecord record;
    return record;
}

// Drops the oldest sample once the limit is passed, so a long run holds at most 600 values per
// series.
void Keep(std::deque<double>& times, double ms) {
    times.push_back(ms);
    if (times.size() > KEPT_FRAMES) {
        times.pop_front();
    }
}

// One frame, and the time since the one before started.
bool TimedFrame(const MainLoop::Frame& frame) {
    FrameRecord& r = Record();
    const Clock::time_point start = Clock::now();
    // The first frame has no predecessor, so the interval series starts with the second one.
    if (r.lastStart) {
        Keep(r.interval, std::chrono::duration<double, std::milli>(start - *r.lastStart).count());
    }
    r.lastStart = start;
    return frame();
}

std::vector<double> Last(const std::deque<double>& times, size_t count) {
    count = std::min(count, times.size());
    return std::vector<double>(times.end() - static_cast<std::ptrdiff_t>(count), times.end());
}

// Takes the samples by value because it sorts them. The index is rounded down: with 10 samples,
// the median is index 4 (9 * 0.5 = 4.5) and p90 is index 8 (9 * 0.9 = 8.1).
void Quantiles(std::vector<double> ms, double& median, double& p90) {
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double share) {
        return ms[static_cast<size_t>(static_cast<double>(ms.size() - 1) * share)];
    };
    // An empty series must not reach `at`, where size() - 1 would wrap around.
    median = ms.empty() ? 0.0 : at(0.5);
    p90 = ms.empty() ? 0.0 : at(0.9);
}

}  // namespace

void MainLoop::RecordFrameWork(double ms) {
    Keep(Record().work, ms);
}

std::string MainLoop::FrameSummary(size_t count) {
    const std::vector<double> work = Last(Record().work, count);
    const std::vector<double> interval = Last(Record().interval, count);
    double workMedian = 0, workP90 = 0, intervalMedian = 0, intervalP90 = 0;
    Quantiles(work, workMedian, workP90);
    Quantiles(interval, intervalMedian, intervalP90);
    char text[200];
    std::snprintf(text, sizeof text,
                  "frames %zu, work median %.2f ms (one in ten above %.2f), frame to frame "
                  "median %.2f ms (one in ten above %.2f)",
                  work.size(), workMedian, workP90, intervalMedian, intervalP90);
    return text;
}

#ifndef __EMSCRIPTEN__

int MainLoop::Run(const Frame& frame, const Finish& finish) {
    while (TimedFrame(frame)) {
    }
    return finish();
}

bool MainLoop::DisplayPaced() {
    return false;
}

#else

namespace {

struct Loop {
    MainLoop::Frame frame;
    MainLoop::Finish finish;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void Tick() {
    Loop& loop = TheLoop();
    // An empty frame means the run has already ended, so a late tick does nothing.
    if (!loop.frame || TimedFrame(loop.frame)) {
        return;
    }
    emscripten_cancel_main_loop();
    // Moved out first: what the frames held goes before the page hears the end.
    MainLoop::Frame frame = std::exchange(loop.frame, nullptr);
    MainLoop::Finish finish = std::exchange(loop.finish, nullptr);
    const int code = finish();
    frame = nullptr;
    finish = nullptr;
    EM_ASM(
        {
            if (Module.onGameEnd)
                Module.onGameEnd($0);
        },
        code);
}

}  // namespace

int MainLoop::Run(const Frame& frame, const Finish& finish) {
    // Copied into static storage because Tick takes no arguments and the caller's stack is
    // unwound.
    TheLoop() = Loop{frame, finish};
    // Unwinds to the page; nothing after this line runs.
    emscripten_set_main_loop(&Tick, 0, 1);
    return 0;
}

bool MainLoop::DisplayPaced() {
    return true;
}

#endif

}  // namespace platform

#ifdef __EMSCRIPTEN__
// For the page's script: the summary of the last `count` frames; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ma_frame_summary(int count) {
    static std::string text;
    // Clamped before the cast, since a negative count would become a huge size_t.
    text = platform::MainLoop::FrameSummary(static_cast<size_t>(std::max(count, 1)));
    return text.c_str();
}
#endif
