/*
 * Builds tweens and hands them to a TweenSystem to play, returning the handle. Value tweens wrap a
 * property in a getter and a setter, which MakeTo packs into a ValueTween; punches and shakes go
 * through Vibrate, which makes a path instead. Transform tweens run in the system of the engine
 * that owns the transform, while colour tweens, fades and sequences use the current engine. Except
 * for sequences, the ease is the system's default at the time of the call.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/VibrationPath.h"
#include "platform/tween/VibrationTween.h"

namespace platform {

TweenSystem& Tweens::System() {
    return Engine::Current().System<TweenSystem>();
}

// Goes through the transform's own engine, so the tween runs on that engine's clocks even when
// another is current.
TweenSystem& Tweens::SystemOf(Transform& transform) {
    return transform.sceneObject().engine().System<TweenSystem>();
}

Ease Tweens::DefaultEase() {
    return System().DefaultEase();
}

// Zero or negative seconds give a tween of no length, which reaches its end the first time it
// moves.
int64_t Tweens::Nanos(float seconds) {
    return TweenCore::SecondsToNanos(seconds);
}

Tween Tweens::Play(std::shared_ptr<TweenCore> core) {
    return System().Add(std::move(core));
}

Tween Tweens::PlayOn(Transform& transform, std::shared_ptr<TweenCore> core) {
    // The getters and setters hold a bare pointer to the transform. Binding to its scene object
    // stops them being called once that object has gone, since Advance checks the target before it
    // moves anything.
    core->SetTarget(Ref<Object>(&transform.sceneObject()));
    return SystemOf(transform).Add(std::move(core));
}

namespace {

// Callers must name T, since it cannot be deduced from a lambda passed as a std::function.
template <class T>
std::shared_ptr<ValueTween<T>> MakeTo(std::function<T()> getter, std::function<void(T)> setter,
                                      T to, int64_t nanos, Ease ease) {
    return std::make_shared<ValueTween<T>>(ValueTween<T>::Mode::To, std::move(getter),
                                           std::move(setter), to, to, nanos, ease);
}

}  // namespace

// The start position is captured when the tween starts, not now, so a move placed late in a
// sequence leaves from wherever the object stands by then.
Tween Tweens::Move(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return PlayOn(transform, MakeTo<glm::vec3>([t] { return t->Position(); },
                                               [t](glm::vec3 v) { t->SetPosition(v); }, to,
                                               Nanos(duration), SystemOf(transform).DefaultEase()));
}

Tween Tweens::LocalMove(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return PlayOn(transform, MakeTo<glm::vec3>([t] { return t->LocalPosition(); },
                                               [t](glm::vec3 v) { t->SetLocalPosition(v); }, to,
                                               Nanos(duration), SystemOf(transform).DefaultEase()));
}

// `axis` must be 0, 1 or 2 (x, y, z), as it indexes the vector directly.
Tween Tweens::MoveAxis(Transform& transform, int axis, bool local, float to, float duration) {
    Transform* t = &transform;
    // Only the one axis is written, so tweens of the other axes can run alongside.
    auto get = [t, axis, local] { return (local ? t->LocalPosition() : t->Position())[axis]; };
    auto set = [t, axis, local](float v) {
        // Read afresh at each write to keep what other tweens did: from (1, 2, 3), MoveX writing 4
        // gives (4, 2, 3), and MoveY writing 5 in the same frame gives (4, 5, 3).
        glm::vec3 p = local ? t->LocalPosition() : t->Position();
        p[axis] = v;
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    };
    return PlayOn(transform,
                  MakeTo<float>(get, set, to, Nanos(duration), SystemOf(transform).DefaultEase()));
}

Tween Tweens::MoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 0, false, to, duration);
}

Tween Tweens::MoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 1, false, to, duration);
}

Tween Tweens::MoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 2, false, to, duration);
}

Tween Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 0, true, to, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 1, true, to, duration);
}

Tween Tweens::LocalMoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 2, true, to, duration);
}

Tween Tweens::Scale(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return PlayOn(transform, MakeTo<glm::vec3>([t] { return t->LocalScale(); },
                                               [t](glm::vec3 v) { t->SetLocalScale(v); }, to,
                                               Nanos(duration), SystemOf(transform).DefaultEase()));
}

// One number for all axes: 2 becomes (2, 2, 2).
Tween Tweens::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, glm::vec3(to), duration);
}

// The angles become one orientation before the tween is made, so whole turns are lost: 370 degrees
// about an axis ends in the same pose as 10.
Tween Tweens::Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    Transform* t = &transform;
    return PlayOn(transform, MakeTo<glm::quat>([t] { return t->Rotation(); },
                                               [t](glm::quat q) { t->SetRotation(q); },
                                               Transform::FromEuler(eulerDegrees), Nanos(duration),
                                               SystemOf(transform).DefaultEase()));
}

Tween Tweens::LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    return LocalRotateQuaternion(transform, Transform::FromEuler(eulerDegrees), duration);
}

// The caller's quaternion need not have unit length, as it is normalized before use.
Tween Tweens::LocalRotateQuaternion(Transform& transform, glm::quat to, float duration) {
    Transform* t = &transform;
    return PlayOn(transform, MakeTo<glm::quat>([t] { return t->LocalRotation(); },
                                               [t](glm::quat q) { t->SetLocalRotation(q); },
                                               glm::normalize(to), Nanos(duration),
                                               SystemOf(transform).DefaultEase()));
}

// Shared by all punches and shakes. `channel` must be the int value of a VibrationTween::Channel,
// since it is cast straight back. The float before the last argument is elasticity for a punch and
// randomness for a shake; fadeOut and the engine's random source are used only for a shake.
Tween Tweens::Vibrate(Transform& transform, int channel, bool shake, glm::vec3 amount,
                      float duration, int vibrato, float elasticityOrRandomness, bool fadeOut) {
    TweenSystem& system = SystemOf(transform);
    VibrationPath path =
        shake ? VibrationPath::Shake(amount, duration, vibrato, elasticityOrRandomness, fadeOut,
                                     system.engine().random())
              : VibrationPath::Punch(amount, duration, vibrato, elasticityOrRandomness);
    auto core =
        std::make_shared<VibrationTween>(transform, static_cast<VibrationTween::Channel>(channel),
                                         std::move(path), Nanos(duration), system.DefaultEase());
    return system.Add(std::move(core));
}

// The last argument only fills the fadeOut slot, which Vibrate ignores for a punch.
Tween Tweens::PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                            float elasticity) {
    return Vibrate(transform, static_cast<int>(VibrationTween::Channel::LocalPosition), false,
                   punch, duration, vibrato, elasticity, true);
}

Tween Tweens::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                         float elasticity) {
    return Vibrate(transform, static_cast<int>(VibrationTween::Channel::LocalScale), false, punch,
                   duration, vibrato, elasticity, true);
}

Tween Tweens::PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                            float elasticity) {
    return Vibrate(transform, static_cast<int>(VibrationTween::Channel::LocalRotation), false,
                   punch, duration, vibrato, elasticity, true);
}

// Duration comes before strength here, the other way round from punches and Vibrate.
Tween Tweens::ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Vibrate(transform, static_cast<int>(VibrationTween::Channel::LocalPosition), true,
                   strength, duration, vibrato, randomness, fadeOut);
}

// The same strength on each axis: 0.5 becomes (0.5, 0.5, 0.5).
Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return Vibrate(transform, static_cast<int>(VibrationTween::Channel::LocalScale), true, strength,
                   duration, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return ShakeScale(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Vibrate(transform, static_cast<int>(VibrationTween::Channel::LocalRotation), true,
                   strength, duration, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return ShakeRotation(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// `target` should own whatever the getter and setter touch, because its end is what stops them
// being called.
Tween Tweens::Color(Object& target, std::function<glm::vec4()> getter,
                    std::function<void(glm::vec4)> setter, glm::vec4 to, float duration) {
    Tween tween = Play(MakeTo<glm::vec4>(std::move(getter), std::move(setter), to, Nanos(duration),
                                         DefaultEase()));
    // Binding after Play is early enough: the system does not move a tween in the frame it was
    // made.
    return tween.SetTarget(target);
}

Tween Tweens::Fade(Object& target, const std::function<glm::vec4()>& getter,
                   const std::function<void(glm::vec4)>& setter, float alpha, float duration) {
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](float a) {
        // The colour is read again at each write, so only alpha changes: (1, 0, 0, 1) with a =
        // 0.25 becomes (1, 0, 0, 0.25), and another tween's change to red survives.
        glm::vec4 c = getter();
        c.a = a;
        setter(c);
    };
    Tween tween = Play(MakeTo<float>(get, set, alpha, Nanos(duration), DefaultEase()));
    return tween.SetTarget(target);
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Registered while still empty, which works because the system first advances it in a later
    // frame. The plain Tween that Add returns is dropped, as placing needs a Sequence handle.
    System().Add(core);
    return Sequence(core);
}

}  // namespace platform
