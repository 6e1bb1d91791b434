/*
 * Flushes a drawn frame to the GPU in Submit and swaps it in at the next Present, at most once per
 * submission.
 */
#include "platform/render/FramePresenter.h"

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace platform {

void FramePresenter::Submit() {
    renderer_->Flush();
    pending_ = true;
}

bool FramePresenter::Present() {
    if (!pending_) {
        return false;
    }
    window_->SwapBuffers();
    pending_ = false;
    ++presented_;
    return true;
}

}  // namespace platform
