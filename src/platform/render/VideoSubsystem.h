#pragma once

namespace platform {

// A hold on SDL's video subsystem, which SDL counts: taken on construction where SDL can
// bring video up, given back on destruction.
//
// Take one before the process's first worker thread where the first frame's time matters.
// On X11, bringing video up reads the input method's compose table through stdio, and stdio
// locks for every character once a second thread has existed: on Xvfb that costs SDL's
// video start about 4 ms of CPU more (12 against 8).
class VideoSubsystem {
public:
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

    // False when SDL could not bring video up; SDL_GetError says why.
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace platform
