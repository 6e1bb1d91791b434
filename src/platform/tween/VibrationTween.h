#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenCore.h"
#include "platform/tween/VibrationPath.h"

namespace platform {

class Transform;

// A punch or shake of a transform's local position, scale or rotation (offsets in Euler
// degrees): the path's offsets are added to the values the transform had when it started.
class VibrationTween final : public TweenCore {
public:
    enum class Channel { LocalPosition, LocalScale, LocalRotation };

    VibrationTween(Transform& transform, Channel channel, VibrationPath path, int64_t durationNanos,
                   Ease ease);

protected:
    void Capture() override;
    void Evaluate(int64_t loop, int64_t inLoop, bool fire) override;

private:
    Transform* transform_;  // lives while the bound scene object does
    Channel channel_;
    VibrationPath path_;
    glm::vec3 start_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
