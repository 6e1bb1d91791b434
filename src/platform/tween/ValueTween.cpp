/*
 * Tweens a value of type T by reading it through a getter and writing it through a setter. Capture
 * fixes the two ends when the tween starts, and Evaluate then blends them by the eased progress
 * from TweenCore. Lerp, Offset and Shift hold the arithmetic, with specializations where integers
 * and turns need their own.
 */
#include "platform/tween/ValueTween.h"

#include <cmath>

namespace platform {
namespace {

template <class T>
T Lerp(const T& a, const T& b, double k) {
    return a + (b - a) * static_cast<float>(k);
}

// The ends are returned untouched because a double cannot hold every int64_t above 2^53. Between
// them the result is rounded: from 0 to 10 at 0.25 gives 2.5, written as 3.
template <>
int64_t Lerp(const int64_t& a, const int64_t& b, double k) {
    if (k == 0.0) {
        return a;
    }
    if (k == 1.0) {
        return b;
    }
    double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * k;
    return std::llround(v);
}

template <>
glm::quat Lerp(const glm::quat& a, const glm::quat& b, double k) {
    // The short way round: q and -q are the same turn.
    glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, to, static_cast<float>(k)));
}

// `value` moved on by `by`: a sum, or for turns the turn `by` made after `value`.
template <class T>
T Offset(const T& value, const T& by) {
    return value + by;
}

template <>
glm::quat Offset(const glm::quat& value, const glm::quat& by) {
    return glm::normalize(value * by);
}

// Round `loop` of an incremental tween runs from a + loop*(b-a) to b + loop*(b-a).
template <class T>
void Shift(T& a, T& b, int64_t loop) {
    // Taken before `a` moves, as both ends shift by the same amount: 0 to 10 in round 2 runs from
    // 20 to 30.
    T change = b - a;
    a = a + change * static_cast<T>(loop);
    b = b + change * static_cast<T>(loop);
}

// The turn from `a` to `b` is repeated `loop` times by multiplying its angle about a fixed axis.
template <>
void Shift(glm::quat& a, glm::quat& b, int64_t loop) {
    glm::quat step = glm::inverse(a) * b;
    float angle = glm::angle(step);
    glm::vec3 axis = glm::axis(step);
    glm::quat turn = glm::angleAxis(angle * static_cast<float>(loop), axis);
    a = glm::normalize(a * turn);
    b = glm::normalize(b * turn);
}

}  // namespace

template <TweenableValue T>
ValueTween<T>::ValueTween(Mode mode, Getter getter, Setter setter, T from, T to,
                          int64_t durationNanos, Ease ease)
    : TweenCore(durationNanos, ease),
      mode_(mode),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      from_(from),
      to_(to),
      start_(from),
      end_(to) {
    if (mode_ == Mode::From && getter_ && setter_) {
        // Jump to the start at once, so the current value never shows for a frame.
        end_ = getter_();
        start_ = from_;
        setter_(start_);
    }
}

template <TweenableValue T>
void ValueTween<T>::Capture() {
    switch (mode_) {
        case Mode::To:
            start_ = getter_ ? getter_() : from_;
            end_ = relative() ? Offset(start_, to_) : to_;
            break;
        // `end_` was read at construction and is not read again. If that gave 10 and `from_` is 3,
        // a relative tween runs from 13 to 10.
        case Mode::From:
            if (relative()) {
                start_ = Offset(end_, from_);
            }
            break;
        case Mode::FromTo:
            start_ = from_;
            end_ = relative() ? Offset(from_, to_) : to_;
            break;
    }
}

template <TweenableValue T>
void ValueTween<T>::Evaluate(int64_t loop, int64_t inLoop, bool /*fire*/) {
    if (!setter_) {
        return;
    }
    T a = start_;
    T b = end_;
    if (loopType() == LoopType::Incremental && loop > 0) {
        Shift(a, b, loop);
    }
    setter_(Lerp(a, b, Progress(loop, inLoop)));
}

// Letting go of the accessors frees what they captured, even while handles still hold the tween.
template <TweenableValue T>
void ValueTween<T>::Release() {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
}

// The member definitions live here, so a further value type must be added to this list to link.
template class ValueTween<float>;
template class ValueTween<int64_t>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<glm::vec4>;
template class ValueTween<glm::quat>;

}  // namespace platform
