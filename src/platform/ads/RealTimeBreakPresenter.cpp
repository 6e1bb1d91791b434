/*
 * Runs a break as one queue timer, with a non-empty done_ as the mark that it is in progress. The
 * timer and Close both end in Finish, which empties done_, so whichever comes first reports the
 * result.
 */
#include "platform/ads/RealTimeBreakPresenter.h"

namespace platform {

RealTimeBreakPresenter::~RealTimeBreakPresenter() {
    if (timer_ != 0) {
        queue_.Cancel(timer_);
    }
}

void RealTimeBreakPresenter::Present(float seconds, std::function<void(bool)> done) {
    if (IsPresenting()) {
        if (done) {
            done(false);
        }
        return;
    }
    done_ = std::move(done);
    // An empty callback would make IsPresenting false while the timer runs, so a no-op takes its
    // place.
    if (!done_) {
        done_ = [](bool) {};
    }
    std::weak_ptr<RealTimeBreakPresenter*> weak = self_;
    uint64_t presentation = ++presentations_;
    timer_ = queue_.PostAfter(seconds, [weak, presentation] {
        // A break closed early and presented again must not end with the old timer.
        if (auto self = weak.lock(); self && (*self)->presentations_ == presentation) {
            (*self)->timer_ = 0;
            (*self)->Finish(true);
        }
    });
}

void RealTimeBreakPresenter::Close() {
    if (!IsPresenting()) {
        return;
    }
    if (timer_ != 0) {
        queue_.Cancel(timer_);
        timer_ = 0;
    }
    Finish(false);
}

void RealTimeBreakPresenter::Finish(bool watchedToEnd) {
    std::function<void(bool)> done = std::move(done_);
    // Emptied before the call, so the callback may start another break itself.
    done_ = nullptr;
    if (done) {
        done(watchedToEnd);
    }
}

}  // namespace platform
