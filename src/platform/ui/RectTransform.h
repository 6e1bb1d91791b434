#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace platform::ui {

// The layout rectangle of a UI element, in canvas units with y up. The object's transform
// holds the pivot's position relative to the parent's pivot, so world moves, local moves,
// scales and rotations of the transform (and their tweens) act on the element directly; the
// anchored position is the pivot's offset from the anchor reference point in the parent.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span: the whole size when both anchors are one point.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle's size now (from the parent's size and the anchors).
    glm::vec2 Size() const;
    // x, y of the lower-left corner relative to the pivot, then width and height.
    glm::vec4 Rect() const;

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Lower-left and upper-right corners relative to the anchors; setting one keeps the other.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    // Sets anchors, pivot, size and position in one go (factories).
    RectTransform& Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         glm::vec2 pivotAt = {0.5f, 0.5f});
    // Changes the size beyond the anchors and lays every descendant out again in the new
    // rectangle (their anchored positions kept).
    void Resize(glm::vec2 newSizeDelta);

    // Fills the parent, inset by `left, bottom, right, top`.
    RectTransform& Stretch(glm::vec4 insets = glm::vec4(0.0f));

    // The parent's RectTransform, or nullptr at a canvas root.
    RectTransform* ParentRect() const;

private:
    friend class Canvas;
    // Pivot position of this rectangle's anchor reference point, in the parent's space.
    glm::vec2 AnchorReference() const;
    // Size for a root without a parent rect (the canvas sets it).
    glm::vec2 rootSize_{1080.0f, 1920.0f};
};

}  // namespace platform::ui
