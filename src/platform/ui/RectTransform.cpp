/*
 * Turns anchors, pivot and size into the local position stored in the object's transform, and
 * back. Sizes are worked out on each call by walking up the parents to the root's `rootSize_`, so
 * a changed parent size shows at the next read. The stored local position does not follow by
 * itself, which is why `Resize` saves and rewrites the descendants' anchored positions.
 */
#include "platform/ui/RectTransform.h"

#include <utility>
#include <vector>

#include <glm/common.hpp>

#include "platform/core/SceneObject.h"

namespace platform::ui {

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = sceneObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return rootSize_;
    }
    // In a parent 1080 wide, anchors 0 and 1 with a delta of -40 give 1040; equal anchors leave
    // just the delta.
    return parent->Size() * (anchorMax - anchorMin) + sizeDelta;
}

glm::vec4 RectTransform::Rect() const {
    glm::vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return glm::vec2(0.0f);
    }
    glm::vec4 pr = parent->Rect();
    // With spread anchors the reference lies between them at the pivot's fraction: anchors 0 and 1
    // with pivot 0.5 give the parent's middle.
    glm::vec2 anchor = glm::mix(anchorMin, anchorMax, pivot);
    return glm::vec2(pr.x, pr.y) + anchor * glm::vec2(pr.z, pr.w);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    glm::vec3 local = transform().LocalPosition();
    return glm::vec2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec3 local = transform().LocalPosition();
    glm::vec2 p = AnchorReference() + position;
    transform().SetLocalPosition({p.x, p.y, local.z});
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    glm::vec2 delta = offset - OffsetMin();
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta -= delta;
    // A delta of 10 at pivot 0.5 takes 10 off the size and moves the pivot by 5, so the
    // upper-right corner stays put.
    SetAnchoredPosition(anchored + delta * (glm::vec2(1.0f) - pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 delta = offset - OffsetMax();
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta += delta;
    SetAnchoredPosition(anchored + delta * pivot);
}

RectTransform& RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                    glm::vec2 pivotAt) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    // Comes last because the anchor reference is computed from the anchors and pivot set above.
    SetAnchoredPosition(position);
    return *this;
}

void RectTransform::Resize(glm::vec2 newSizeDelta) {
    if (newSizeDelta == sizeDelta) {
        return;
    }
    // Anchored positions depend only on the parents' sizes: read them all first.
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    for (RectTransform* rt : sceneObject().GetComponentsInChildren<RectTransform>(true)) {
        if (rt != this) {
            kept.emplace_back(rt, rt->AnchoredPosition());
        }
    }
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta = newSizeDelta;
    SetAnchoredPosition(anchored);
    // The order among descendants is free: each write depends on its parent's size, already new
    // here, not on its position.
    for (auto& [rt, position] : kept) {
        rt->SetAnchoredPosition(position);
    }
}

RectTransform& RectTransform::Stretch(glm::vec4 insets) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
    // Left 20 and right 60 give a size delta of -80 and a shift of -20, which puts the edges at 20
    // and -60 from the anchors.
    SetAnchoredPosition({(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f});
    return *this;
}

}  // namespace platform::ui
