/*
 * Forwards the ad service's calls to the break screen while that exists; without it, nothing is
 * presenting and closing does nothing.
 */
#include "ui/VideoBreakPresenter.h"

#include "ui/VideoBreak.h"

void VideoBreakPresenter::Present(float seconds, std::function<void(bool)> done) {
    if (screen_) {
        screen_->Present(seconds, std::move(done));
    } else if (done) {
        done(false);
    }
}

bool VideoBreakPresenter::IsPresenting() const {
    return screen_ && screen_->IsShown();
}

void VideoBreakPresenter::Close() {
    if (screen_) {
        screen_->Close();
    }
}
