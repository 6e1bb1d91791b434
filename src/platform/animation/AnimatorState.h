#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace platform {

// A state of a controller: the clip it plays and how. A state without a clip plays nothing
// for one second per pass, so exit times still work on it.
struct AnimatorState {
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static constexpr float EMPTY_STATE_LENGTH = 1.0f;

    std::string name;
    std::string tag;
    AnimationClipRef clip;
    float speed = 1.0f;
    std::optional<bool> loop;  // overrides the clip's own looping flag
    std::vector<BehaviourFactory> behaviours;
    // Per factory added by AddBehaviour: whether its behaviour has an OnStateUpdate of its own.
    // Factories pushed by hand count as having one.
    std::vector<bool> behaviourUpdates;

    bool AnyBehaviourUpdates() const {
        for (size_t i = 0; i < behaviours.size(); ++i) {
            if (i >= behaviourUpdates.size() || behaviourUpdates[i]) {
                return true;
            }
        }
        return false;
    }

    bool Loops() const { return loop.value_or(clip ? clip->Loop() : false); }
    float Length() const { return clip ? clip->Length() : EMPTY_STATE_LENGTH; }

    AnimatorState& SetTag(std::string value) {
        tag = std::move(value);
        return *this;
    }
    AnimatorState& SetSpeed(float value) {
        speed = value;
        return *this;
    }
    AnimatorState& SetLoop(bool value) {
        loop = value;
        return *this;
    }
    // Every animator gets its own T, made from copies of `args`.
    template <class T, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        behaviourUpdates.resize(behaviours.size(), true);
        behaviourUpdates.push_back(
            !std::is_same_v<decltype(&T::OnStateUpdate),
                            decltype(&StateMachineBehaviour::OnStateUpdate)>);
        behaviours.push_back([args...] { return std::make_unique<T>(args...); });
        return *this;
    }
};

}  // namespace platform
