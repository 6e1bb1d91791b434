/*
 * Plays a precomputed vibration path on one channel of a transform. Capture stores the resting
 * value, and Evaluate writes that value plus the offset at the current progress. Since each write
 * starts from the stored value and not from the current one, offsets never pile up, but other
 * changes to the same channel are overwritten.
 */
#include "platform/tween/VibrationTween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {

VibrationTween::VibrationTween(Transform& transform, Channel channel, VibrationPath path,
                               int64_t durationNanos, Ease ease)
    : TweenCore(durationNanos, ease),
      transform_(&transform),
      channel_(channel),
      path_(std::move(path)) {
    SetTarget(Ref<Object>(&transform.sceneObject()));
}

void VibrationTween::Capture() {
    switch (channel_) {
        case Channel::LocalPosition:
            start_ = transform_->LocalPosition();
            break;
        case Channel::LocalScale:
            start_ = transform_->LocalScale();
            break;
        case Channel::LocalRotation:
            startRotation_ = transform_->LocalRotation();
            break;
    }
}

void VibrationTween::Evaluate(int64_t loop, int64_t inLoop, bool /*fire*/) {
    glm::vec3 offset = path_.At(Progress(loop, inLoop));
    switch (channel_) {
        case Channel::LocalPosition:
            transform_->SetLocalPosition(start_ + offset);
            break;
        case Channel::LocalScale:
            transform_->SetLocalScale(start_ + offset);
            break;
        case Channel::LocalRotation:
            // Multiplying on the right applies the offset in the object's own starting axes, not
            // in its parent's.
            transform_->SetLocalRotation(startRotation_ * Transform::FromEuler(offset));
            break;
    }
}

}  // namespace platform
