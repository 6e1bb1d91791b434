/*
 * Runs the hand-over from the loading screen to the game scene as one routine. The scene load
 * starts first with its activation held back, then the frame opens, the bar fills and, if needed,
 * tweens to full. Both ways out of the routine allow the activation; without that the loaded scene
 * would stay waiting.
 */
#include "battle/LoadingManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"
#include "services/AdsManager.h"

namespace {

bool AppOpenAdAvailable() {
    platform::Ref<AdsManager> ads = AdsManager::I();
    // Without an ads manager this is false, so the bar runs its full time.
    return ads && ads->IsAppOpenAdAvailable();
}

}  // namespace

void LoadingManager::OnStart() {
    StartRoutine(Start());
}

platform::Routine LoadingManager::Start() {
    platform::Engine& eng = engine();
    operation = eng.LoadSceneAsync(GAME_SCENE_INDEX);
    operation->allowSceneActivation = false;

    auto* frame = sceneObject().GetComponent<platform::ui::RectTransform>();
    if (frame == nullptr || !bar) {
        // Without its art the screen still hands over, after the longest wait.
        co_await platform::WaitRealSeconds{WAIT_TIME};
        operation->allowSceneActivation = true;
        co_return;
    }
    const glm::vec2 frameSize = frame->sizeDelta;

    // The frame opens sideways.
    frame->sizeDelta = {0.0f, frameSize.y};
    platform::Tween open =
        platform::ui::UITweens::SizeDelta(*frame, frameSize, ANIM_TIME).SetUpdate(true);
    platform::WaitUntil opened = open.WaitForCompletion();
    co_await opened;

    const glm::vec2 startSize{0.0f, frameSize.y};
    bar->sizeDelta = startSize;
    // Timing starts after the opening, so the 0.5 seconds of ANIM_TIME come on top of WAIT_TIME.
    const double startTime = eng.time().unscaledTime();
    while (true) {
        if (AppOpenAdAvailable()) {
            break;
        }
        co_await platform::NextFrame{};
        const auto t = static_cast<float>(eng.time().unscaledTime() - startTime);
        if (t > WAIT_TIME) {
            break;
        }
        // The bar may have gone during the frame's wait, so it is tested again before use.
        if (!bar) {
            break;
        }
        // With a frame 400 wide, t = 2 gives 2 / 5 of the width, 160.
        bar->sizeDelta = startSize + (frameSize - startSize) * std::min(t / WAIT_TIME, 1.0f);
    }

    // An ad ready at that moment leaves a gap of 240, above 50, so the bar tweens; a nearly full
    // bar skips this.
    if (bar && glm::length(bar->sizeDelta - frameSize) > FINISH_GAP) {
        platform::Tween finish =
            platform::ui::UITweens::SizeDelta(*bar, frameSize, FINISH_TIME).SetUpdate(true);
        platform::WaitUntil finished = finish.WaitForCompletion();
        co_await finished;
    }
    operation->allowSceneActivation = true;
}
