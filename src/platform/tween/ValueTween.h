#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenCore.h"

namespace platform {

// The values a tween can carry. Quaternions turn the short way.
template <class T>
concept TweenableValue =
    std::same_as<T, float> || std::same_as<T, int64_t> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

// A tween of one value read and written through accessors. Whole numbers round to nearest.
template <TweenableValue T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // To: from the value it has when it starts to `to`. From: from `from` (written at once)
    // back to the value it has now. FromTo: from `from` to `to`, reading nothing.
    enum class Mode { To, From, FromTo };

    ValueTween(Mode mode, Getter getter, Setter setter, T from, T to, int64_t durationNanos,
               Ease ease);

    T StartValue() const { return start_; }
    T EndValue() const { return end_; }
    void Release() override;

protected:
    void Capture() override;
    void Evaluate(int64_t loop, int64_t inLoop, bool fire) override;

private:
    Mode mode_;
    Getter getter_;
    Setter setter_;
    T from_;
    T to_;
    T start_;
    T end_;
};

extern template class ValueTween<float>;
extern template class ValueTween<int64_t>;
extern template class ValueTween<glm::vec2>;
extern template class ValueTween<glm::vec3>;
extern template class ValueTween<glm::vec4>;
extern template class ValueTween<glm::quat>;

}  // namespace platform
