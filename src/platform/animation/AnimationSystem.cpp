/*
 * Walks the registered animators once a frame and updates each with the delta its updateMode
 * selects. Handlers run by an update may register or unregister animators, so the list only grows
 * or gets null slots during the walk, and Compact drops those slots at the end.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

AnimationSystem::AnimationSystem(Engine& /*engine*/) {}

void AnimationSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimationSystem::Unregister(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) {
        return;
    }
    // Erasing here would shift the later animators down and make the walk skip one.
    if (walking_) {
        *it = nullptr;
    } else {
        animators_.erase(it);
    }
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnAnimate(Engine& engine) {
    const float scaled = engine.time().deltaTime();
    const float unscaled = engine.time().unscaledDeltaTime();
    walking_ = true;
    // Animators that register during the walk start next frame.
    size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, because a registration during the walk may reallocate the
        // vector.
        Animator* animator = animators_[i];
        if (animator == nullptr) {
            continue;
        }
        float delta = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
        engine.Guard(*animator, "Update", [&] { animator->Update(delta); });
    }
    walking_ = false;
    Compact();
}

void AnimationSystem::Compact() {
    std::erase(animators_, nullptr);
}

}  // namespace platform
