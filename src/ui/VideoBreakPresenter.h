#pragma once

#include <utility>

#include "platform/ads/IVideoBreakPresenter.h"
#include "platform/core/Ref.h"

class VideoBreak;

// The ad service's handle on the scene's break screen. Once the screen is gone every break
// it is asked for is refused (done(false)), so a provider never waits on a missing screen.
class VideoBreakPresenter final : public platform::IVideoBreakPresenter {
public:
    explicit VideoBreakPresenter(platform::Ref<VideoBreak> screen) : screen_(std::move(screen)) {}

    void Present(float seconds, std::function<void(bool watchedToEnd)> done) override;
    bool IsPresenting() const override;
    void Close() override;

private:
    platform::Ref<VideoBreak> screen_;
};
