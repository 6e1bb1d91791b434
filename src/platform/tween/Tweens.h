#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace platform {

class Engine;
class Object;
class Transform;
class TweenSystem;

// Makes tweens. Transform tweens are bound to the transform's scene object and die with
// it; value tweens play on the running engine and are bound to nothing unless given a
// target (SetTarget). Durations are seconds; each tween takes the system's default ease.
// "To" tweens read their start value when they start, after their delay.
class Tweens {
public:
    // --- Position (world or local), whole or one axis ------------------------------------
    static Tween Move(Transform& transform, glm::vec3 to, float duration);
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    static Tween MoveZ(Transform& transform, float to, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 to, float duration);
    static Tween LocalMoveX(Transform& transform, float to, float duration);
    static Tween LocalMoveY(Transform& transform, float to, float duration);
    static Tween LocalMoveZ(Transform& transform, float to, float duration);

    // --- Local scale ---------------------------------------------------------------------
    static Tween Scale(Transform& transform, glm::vec3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);

    // --- Rotation, the short way. Relative: turns by the angles in the object's own frame.
    static Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    static Tween LocalRotateQuaternion(Transform& transform, glm::quat to, float duration);

    // --- Punches and shakes of local values; they end where they started ------------------
    // `vibrato`: swings a second; `elasticity` 0..1: how far back past rest each swing goes.
    static Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // `punch` in Euler degrees.
    static Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    // `strength` per axis; `randomness` 0..180 degrees; `fadeOut` shrinks the jumps to nothing.
    static Tween ShakePosition(Transform& transform, float duration, glm::vec3 strength,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, glm::vec3 strength,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, float strength = 1.0f,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // `strength` in Euler degrees.
    static Tween ShakeRotation(Transform& transform, float duration, glm::vec3 strength,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& transform, float duration, float strength = 90.0f,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // --- Values: float, int64_t (rounded to nearest), vec2, vec3, vec4 --------------------
    // From the value `getter` gives when the tween starts to `to`.
    template <TweenableValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        return Play(std::make_shared<ValueTween<T>>(ValueTween<T>::Mode::To, std::move(getter),
                                                    std::move(setter), to, to, Nanos(duration),
                                                    DefaultEase()));
    }
    // Writes `from` at once and tweens back to the value `getter` gives now.
    template <TweenableValue T>
    static Tween From(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T from, float duration) {
        return Play(std::make_shared<ValueTween<T>>(ValueTween<T>::Mode::From, std::move(getter),
                                                    std::move(setter), from, from, Nanos(duration),
                                                    DefaultEase()));
    }
    // From `from` to `to`, reading nothing: counters, parameters of a path.
    template <TweenableValue T>
    static Tween FromTo(std::type_identity_t<std::function<void(T)>> setter, T from, T to,
                        float duration) {
        return Play(std::make_shared<ValueTween<T>>(ValueTween<T>::Mode::FromTo, nullptr,
                                                    std::move(setter), from, to, Nanos(duration),
                                                    DefaultEase()));
    }

    // --- Colours of anything that has one (images, labels, renderers) ---------------------
    // Bound to `target`; the accessors reach its colour, red, green, blue, alpha.
    static Tween Color(Object& target, std::function<glm::vec4()> getter,
                       std::function<void(glm::vec4)> setter, glm::vec4 to, float duration);
    // Alpha alone; the other channels are left to whoever else changes them.
    static Tween Fade(Object& target, const std::function<glm::vec4()>& getter,
                      const std::function<void(glm::vec4)>& setter, float alpha, float duration);

    // --- Sequences -----------------------------------------------------------------------
    // An empty sequence on the running engine; its own timeline is linear unless eased.
    static Sequence NewSequence();

private:
    static TweenSystem& System();
    static TweenSystem& SystemOf(Transform& transform);
    static Ease DefaultEase();
    static int64_t Nanos(float seconds);
    static Tween Play(std::shared_ptr<TweenCore> core);
    static Tween PlayOn(Transform& transform, std::shared_ptr<TweenCore> core);
    static Tween MoveAxis(Transform& transform, int axis, bool local, float to, float duration);
    static Tween Vibrate(Transform& transform, int channel, bool shake, glm::vec3 amount,
                         float duration, int vibrato, float elasticityOrRandomness, bool fadeOut);
};

}  // namespace platform
