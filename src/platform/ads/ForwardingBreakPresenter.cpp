/*
 * Present chooses the locked screen or the fallback once per break, and that choice answers
 * IsPresenting and Close until the next break starts.
 */
#include "platform/ads/ForwardingBreakPresenter.h"

namespace platform {

// Null until the first Present, so before then IsPresenting is false and Close does nothing.
IVideoBreakPresenter* ForwardingBreakPresenter::Current() const {
    if (screenInUse_) {
        return screenInUse_.get();
    }
    return fallbackInUse_ ? fallback_.get() : nullptr;
}

bool ForwardingBreakPresenter::IsPresenting() const {
    IVideoBreakPresenter* current = Current();
    return current != nullptr && current->IsPresenting();
}

void ForwardingBreakPresenter::Present(float seconds, std::function<void(bool)> done) {
    if (IsPresenting()) {
        if (done) {
            done(false);
        }
        return;
    }
    // The last break's copy goes first, or it would keep a screen that is gone alive.
    screenInUse_.reset();
    screenInUse_ = screen_.lock();
    fallbackInUse_ = !screenInUse_;
    IVideoBreakPresenter& presenter = screenInUse_ ? *screenInUse_ : *fallback_;
    // The choice is stored before this call, so a presenter that calls back during it reaches
    // itself through Current.
    presenter.Present(seconds, std::move(done));
}

void ForwardingBreakPresenter::Close() {
    if (IVideoBreakPresenter* current = Current()) {
        current->Close();
    }
}

}  // namespace platform
