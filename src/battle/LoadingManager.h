#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {
struct AsyncOperation;
namespace ui {
class RectTransform;
}
}  // namespace platform

// The loading screen's bar. When the loading scene starts it loads the game scene in the
// background and lets it in after the frame's opening, once the app-open ad is ready or at the
// latest after WAIT_TIME seconds of real time, the bar filling meanwhile. The frame is the
// layout rectangle of this component's object.
class LoadingManager : public platform::Component {
public:
    static constexpr float ANIM_TIME = 0.5f;
    static constexpr float WAIT_TIME = 5.0f;
    // Gap to a full bar (in UI units) above which the bar tweens to full before the hand-over.
    static constexpr float FINISH_GAP = 50.0f;
    static constexpr float FINISH_TIME = 0.25f;
    static constexpr int GAME_SCENE_INDEX = 1;

    // The fill of the loading bar, inside the frame.
    platform::Ref<platform::ui::RectTransform> bar;

    // The game scene's load, once started (tests, the spinner).
    std::shared_ptr<platform::AsyncOperation> Operation() const { return operation; }

    void OnStart() override;

private:
    platform::Routine Start();

    std::shared_ptr<platform::AsyncOperation> operation;
};
