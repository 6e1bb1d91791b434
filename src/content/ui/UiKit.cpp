/*
 * Creates the UI elements that the screen factories put together. The lower layer makes a child
 * object with a rectangle and gives it an image; the upper layer stacks such children into framed
 * panels, labels, buttons and markers. Later children are laid over earlier ones, so the order of
 * creation is part of the look. Objects belong to the scene tree, and callers get references for
 * further set-up.
 */
#include "content/ui/UiKit.h"

#include <utility>

#include <glm/common.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::ui {

using platform::SceneObject;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;

glm::vec4 StyleColour(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return Palette::GREEN;
        case ButtonStyle::Blue:
            return Palette::BLUE;
        case ButtonStyle::Orange:
            return Palette::ORANGE;
        case ButtonStyle::Red:
            return Palette::RED;
        case ButtonStyle::Purple:
            return Palette::PURPLE;
        case ButtonStyle::Grey:
            return Palette::GREY;
    }
    // Reached just for a value outside the enumerators; with no default case, a compiler can warn
    // when a new style is not handled.
    return Palette::GREY;
}

namespace {

// Scales the colour but keeps alpha, so a darkened shade stays as opaque as its source.
glm::vec4 Shade(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

SceneObject& CanvasRoot(platform::Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject& canvas = scene.CreateObject(name);
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<platform::ui::Canvas>().sortingOrder = sortingOrder;
    return canvas;
}

void AddClick(Button& button, std::function<void()> onClick) {
    button.AddListener(std::move(onClick));
}

platform::Ref<Button> GroupButton(const platform::Ref<SceneObject>& group) {
    // An empty group, a missing child and a child without a Button all end in the same empty
    // handle, so callers need a single check.
    SceneObject* button = group ? group->FindChild("button") : nullptr;
    return platform::Ref<Button>(button != nullptr ? button->GetComponent<Button>() : nullptr);
}

SceneObject& Element(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Place(anchor, position, size, pivot);
    return o;
}

SceneObject& Fill(SceneObject& parent, const std::string& name, glm::vec4 insets) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch(insets);
    return o;
}

SceneObject& Band(SceneObject& parent, const std::string& name, bool top, float height,
                  float offset, float extraWidth) {
    SceneObject& o = parent.CreateChild(name);
    RectTransform& rt = o.AddComponent<RectTransform>();
    float edge = top ? 1.0f : 0.0f;
    // Both anchors lie on one edge, so the height comes from sizeDelta alone, while the width is
    // the parent's plus extraWidth. The pivot on that same edge makes the strip grow inwards.
    rt.anchorMin = {0.0f, edge};
    rt.anchorMax = {1.0f, edge};
    rt.pivot = {0.5f, edge};
    rt.sizeDelta = {extraWidth, height};
    // The y axis points up, so moving in from the top is negative: an offset of 20 gives -20 at
    // the top and +20 at the bottom.
    rt.SetAnchoredPosition({0.0f, top ? -offset : offset});
    return o;
}

Image& Panel(SceneObject& element, glm::vec4 colour, float radius) {
    Image& img = element.AddComponent<Image>();
    img.color = colour;
    img.cornerRadius = radius;
    return img;
}

Image& Decor(SceneObject& element, glm::vec4 colour, float radius) {
    return Decor(Panel(element, colour, radius));
}

SceneObject& FramedPanel(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, glm::vec4 body) {
    SceneObject& frame = Element(parent, name, anchor, position, size);
    Panel(frame, Palette::INK, 56.0f);
    SceneObject& inner = Fill(frame, "body", {10, 10, 10, 10});
    Decor(inner, body, 48.0f);
    SceneObject& band =
        Element(inner, "shine", {0.5f, 1.0f}, {0, -14}, {size.x - 60, 18}, {0.5f, 1.0f});
    Decor(band, {1, 1, 1, 0.18f}, 9.0f);
    return frame;
}

Image& Icon(SceneObject& parent, const std::string& name, const std::string& sprite,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = Element(parent, name, anchor, position, size);
    Image& img = o.AddComponent<Image>();
    img.sprite = sprite;
    img.preserveAspect = true;
    Decor(img);
    // White leaves the sprite's own colours untinted; a caller can tint the returned image
    // afterwards.
    img.color = glm::vec4(1.0f);
    return img;
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 size, float fontSize, platform::TextAlign align,
            glm::vec4 colour) {
    SceneObject& o = Element(parent, name, anchor, position, size);
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = colour;
    t.outlineColor = Palette::INK;
    t.outlineWidth = 0.16f;
    t.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    // Grows with the text so the shadow keeps its proportion: size 50 drops it by 4.
    t.shadowOffset = {0.0f, -fontSize * 0.08f};
    // Amounts grow and names vary: a label never spills out of its rectangle.
    t.shrinkToFit = true;
    return t;
}

Button& MakeButton(SceneObject& parent, const std::string& name, ButtonStyle style,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& caption,
                   float fontSize) {
    SceneObject& o = Element(parent, name, anchor, position, size);
    glm::vec4 colour = StyleColour(style);
    // Taken from the shorter side, so a wide button keeps the same corners as a square one of its
    // height: 380 by 130 gives 36.4.
    float radius = std::min(size.x, size.y) * 0.28f;
    // The whole rectangle takes the press; the look is drawn by the children.
    Image& hit = o.AddComponent<Image>();
    hit.color = Palette::INK;
    hit.cornerRadius = radius;
    // Insets run left, bottom, right, top. The lip starts 6 above the bottom and the face 18, so a
    // strip of 12 shows below the face; at the top the face covers the lip's edge.
    SceneObject& lip = Fill(o, "lip", {6, 6, 6, 14});
    Decor(lip, Shade(colour, 0.62f), radius - 4);
    SceneObject& face = Fill(o, "face", {6, 18, 6, 6});
    Decor(face, colour, radius - 6);
    SceneObject& shine =
        Element(face, "shine", {0.5f, 1.0f}, {0, -8}, {size.x - 40, size.y * 0.22f}, {0.5f, 1.0f});
    // The radius is half the shine's height, which rounds its ends fully: a button 130 tall gets a
    // shine of 28.6 with radius 14.3.
    Decor(shine, {1, 1, 1, 0.28f}, size.y * 0.11f);
    if (!caption.empty()) {
        // Raised by 6 to sit in the middle of the face, whose insets of 18 below and 6 above shift
        // its centre up by that much.
        Label(o, "caption", caption, {0.5f, 0.5f}, {0, 6}, {size.x - 20, size.y - 20}, fontSize);
    }
    return o.AddComponent<Button>();
}

SceneObject& RedDot(SceneObject& parent, const std::string& name, glm::vec2 position, float size) {
    SceneObject& o = Element(parent, name, {1.0f, 1.0f}, position, {size, size});
    Decor(o, Palette::WHITE, size * 0.5f);
    SceneObject& inner = Fill(o, "dot", {5, 5, 5, 5});
    // Radius shrinks with the inset to stay a circle: at size 44 the white disc has radius 22 and
    // the red one, 34 wide, has 17.
    Decor(inner, Palette::RED, size * 0.5f - 5);
    return o;
}

Image& Backdrop(SceneObject& parent, const std::string& name) {
    SceneObject& o = Fill(parent, name);
    Image& img = o.AddComponent<Image>();
    // Starts fully transparent, so a popup fades it in by raising alpha. It is not made decor,
    // because it has to catch presses.
    img.color = {0.0f, 0.0f, 0.0f, 0.0f};
    return img;
}

}  // namespace content::ui
