#pragma once

#include <memory>

#include "platform/ads/IVideoBreakPresenter.h"

namespace platform {

// The local provider keeps the presenter it was built with for the whole run, while the
// screen that shows a break belongs to a scene and comes and goes with it. This one stays and
// hands each break to the screen set at that moment, or to its fallback while there is none.
class ForwardingBreakPresenter final : public IVideoBreakPresenter {
public:
    explicit ForwardingBreakPresenter(std::unique_ptr<IVideoBreakPresenter> fallback)
        : fallback_(std::move(fallback)) {}

    // Held weakly: a screen that is gone counts as none. A break already running stays with
    // the presenter it started on.
    void SetScreen(std::weak_ptr<IVideoBreakPresenter> screen) { screen_ = std::move(screen); }

    // A second Present while one runs is refused at once (done(false)).
    void Present(float seconds, std::function<void(bool watchedToEnd)> done) override;
    bool IsPresenting() const override;
    void Close() override;

private:
    IVideoBreakPresenter* Current() const;

    std::unique_ptr<IVideoBreakPresenter> fallback_;
    std::weak_ptr<IVideoBreakPresenter> screen_;
    // The presenter of the last break: the fallback, or a locked copy of the screen (kept so
    // that a screen's scene ending mid-break cannot pull it away under the break).
    std::shared_ptr<IVideoBreakPresenter> screenInUse_;
    bool fallbackInUse_ = false;
};

}  // namespace platform
