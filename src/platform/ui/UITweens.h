#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Tween.h"

namespace platform::ui {

class Graphic;
class RectTransform;

// Tweens of UI elements: the layout rectangle's anchored position and size, and a graphic's
// colour. Moves, scales, rotations and shakes of the element itself are the transform's
// tweens (Tweens::Move, LocalMoveY, Scale, ShakeRotation, ...). Each dies with its element.
class UITweens {
public:
    static Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
    static Tween AnchorPosX(RectTransform& rect, float to, float duration);
    static Tween AnchorPosY(RectTransform& rect, float to, float duration);
    static Tween SizeDelta(RectTransform& rect, glm::vec2 to, float duration);
    static Tween Color(Graphic& graphic, glm::vec4 to, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
};

}  // namespace platform::ui
