#pragma once

#include <functional>

namespace platform {

// Shows the local provider's "video": a full-screen break of `seconds` with a close button.
// `done` runs once, with true when the break ran to its end and false when it was closed early.
class IVideoBreakPresenter {
public:
    virtual ~IVideoBreakPresenter() = default;
    virtual void Present(float seconds, std::function<void(bool watchedToEnd)> done) = 0;
    virtual bool IsPresenting() const = 0;
    // The close button.
    virtual void Close() = 0;
};

}  // namespace platform
