/*
 * Builds each tween from a getter and a setter over one property of a live element and leaves the
 * interpolation to Tweens. The closures hold bare pointers, so a tween has to be tied to its
 * element: the rectangle tweens do this with SetTarget, while the colour tweens hand the graphic
 * to the Tweens helper.
 */
#include "platform/ui/UITweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

Tween UITweens::AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    Tween t = Tweens::To<glm::vec2>([r] { return r->AnchoredPosition(); },
                                    [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, to, duration);
    // Without this tie the closures could write through r after the rectangle is gone.
    t.SetTarget(rect);
    return t;
}

Tween UITweens::AnchorPosX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    Tween t = Tweens::To<float>([r] { return r->AnchoredPosition().x; },
                                [r](float v) {
                                    // Y is read anew at each step, not captured at the start, so
                                    // an AnchorPosY tween can run on the same rectangle without
                                    // being undone.
                                    r->SetAnchoredPosition({v, r->AnchoredPosition().y});
                                },
                                to, duration);
    t.SetTarget(rect);
    return t;
}

Tween UITweens::AnchorPosY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    Tween t = Tweens::To<float>([r] { return r->AnchoredPosition().y; },
                                [r](float v) {
                                    r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                                },
                                to, duration);
    t.SetTarget(rect);
    return t;
}

Tween UITweens::SizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    Tween t = Tweens::To<glm::vec2>([r] { return r->sizeDelta; },
                                    [r](glm::vec2 v) { r->sizeDelta = v; }, to, duration);
    t.SetTarget(rect);
    return t;
}

Tween UITweens::Color(Graphic& graphic, glm::vec4 to, float duration) {
    Graphic* g = &graphic;
    return Tweens::Color(
        graphic, [g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, to, duration);
}

// The setter writes the whole colour, as Color's does, so the two write the same field when both
// run on one graphic.
Tween UITweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::Fade(
        graphic, [g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, alpha, duration);
}

}  // namespace platform::ui
