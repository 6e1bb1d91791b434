#include "platform/core/MainLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

#ifndef __EMSCRIPTEN__

int MainLoop::Run(Frame frame, Finish finish) {
    while (frame()) {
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
    if (!loop.frame || loop.frame()) {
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

int MainLoop::Run(Frame frame, Finish finish) {
    TheLoop() = Loop{std::move(frame), std::move(finish)};
    // Unwinds to the page; nothing after this line runs.
    emscripten_set_main_loop(&Tick, 0, 1);
    return 0;
}

bool MainLoop::DisplayPaced() {
    return true;
}

#endif

}  // namespace platform
