#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace platform

// Tells the player while the save cannot be written (a full disk, a failing drive): the
// progress is kept in memory and the store tries again with each change and, from here,
// every RETRY_SECONDS of real time. It goes away once a write succeeds. Lives on an object
// that stays active; `panel` is what shows.
class SaveFailureBanner : public platform::Component {
public:
    static constexpr double RETRY_SECONDS = 10.0;

    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::ui::Text> messageText;

    // The banner's text for a store error such as "SQLite step: database or disk is full".
    static std::string Message(const std::string& failure);

    void OnUpdate() override;

private:
    double nextRetry_ = -1.0;
};
