#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/IVideoBreakPresenter.h"

namespace platform {

// A break with nothing on screen: it ends after its seconds of real time, or when Close is
// called. Keeps the local provider whole in headless runs until the on-screen break exists.
class RealTimeBreakPresenter final : public IVideoBreakPresenter {
public:
    explicit RealTimeBreakPresenter(AdCallbackQueue& queue) : queue_(queue) {}
    ~RealTimeBreakPresenter() override;
    RealTimeBreakPresenter(const RealTimeBreakPresenter&) = delete;
    RealTimeBreakPresenter& operator=(const RealTimeBreakPresenter&) = delete;

    // A second Present while one runs is refused at once (done(false)).
    void Present(float seconds, std::function<void(bool watchedToEnd)> done) override;
    bool IsPresenting() const override { return static_cast<bool>(done_); }
    void Close() override;

private:
    void Finish(bool watchedToEnd);

    AdCallbackQueue& queue_;
    std::function<void(bool)> done_;
    AdCallbackQueue::TimerId timer_ = 0;
    uint64_t presentations_ = 0;
    // The timer's callback holds a weak copy: it does nothing once this presenter is gone.
    std::shared_ptr<RealTimeBreakPresenter*> self_ =
        std::make_shared<RealTimeBreakPresenter*>(this);
};

}  // namespace platform
