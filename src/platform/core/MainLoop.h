#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// The window program's frame loop. On the desktop it calls the frame until the frame says
// stop; in the browser the page calls it from its animation frame, since a page that loops
// on its own never draws. So a frame keeps everything it uses on the heap, never on the
// stack of the code that started the loop.
class MainLoop {
public:
    // One frame; false ends the loop.
    using Frame = std::function<bool()>;
    // After the last frame; gives the program's exit code.
    using Finish = std::function<int()>;

    // Desktop: runs the frames, then `finish`, and returns its code. Browser: hands both to
    // the page and unwinds to it at once; `finish`'s code goes to the page's
    // Module.onGameEnd.
    static int Run(const Frame& frame, const Finish& finish);

    // True where the display paces the frames (the browser's animation frame): the loop
    // must not wait for the next frame itself.
    static bool DisplayPaced();

    // A frame says how long it took to work out, before any wait for the next frame.
    static void RecordFrameWork(double ms);
    // Median and one-in-ten figures of the last `count` frames' work and of the time from
    // one frame's start to the next (which the display or the pacing sets).
    static std::string FrameSummary(size_t count);
};

}  // namespace platform
