#pragma once

namespace platform {

class Renderer;
class Window;

// Shows window frames one step late. A drawn frame is handed to the GPU at once and swapped
// in only when the next frame is about to be drawn, so the game's update of that next frame
// runs while the GPU (or a software rasteriser's threads) is still finishing this one,
// instead of the main thread waiting in the swap. A frame reaches the screen later by the
// length of that update, which is a fraction of a frame.
class FramePresenter {
public:
    FramePresenter(Window& window, Renderer& renderer) : window_(&window), renderer_(&renderer) {}

    // After a frame is drawn: starts the GPU on it; it is shown by the next Present.
    void Submit();
    // Shows the submitted frame, if one waits; true when it swapped.
    bool Present();
    bool Pending() const { return pending_; }
    int FramesPresented() const { return presented_; }

private:
    Window* window_;
    Renderer* renderer_;
    bool pending_ = false;
    int presented_ = 0;
};

}  // namespace platform
