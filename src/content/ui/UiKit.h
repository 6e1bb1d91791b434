#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Ref.h"
#include "platform/render/FontAtlas.h"

namespace platform {
class Scene;
class SceneObject;
namespace ui {
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace platform

namespace content::ui {

// The building blocks every screen factory uses, so that the HUD and the popups share one
// look: palette, panels, labels with an outline, chunky buttons with a lip, icons.
namespace Palette {
inline constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 INK{0.10f, 0.08f, 0.16f, 1.0f};  // outlines and dark text
inline constexpr glm::vec4 PANEL{0.16f, 0.20f, 0.38f, 0.96f};
inline constexpr glm::vec4 PANEL_LIGHT{0.93f, 0.90f, 0.82f, 1.0f};
inline constexpr glm::vec4 PILL{0.05f, 0.07f, 0.16f, 0.62f};
inline constexpr glm::vec4 GOLD{1.0f, 0.80f, 0.18f, 1.0f};
inline constexpr glm::vec4 GREEN{0.35f, 0.80f, 0.22f, 1.0f};
inline constexpr glm::vec4 BLUE{0.22f, 0.58f, 0.95f, 1.0f};
inline constexpr glm::vec4 ORANGE{1.0f, 0.55f, 0.10f, 1.0f};
inline constexpr glm::vec4 RED{0.92f, 0.22f, 0.22f, 1.0f};
inline constexpr glm::vec4 PURPLE{0.62f, 0.36f, 0.95f, 1.0f};
inline constexpr glm::vec4 GREY{0.55f, 0.57f, 0.62f, 1.0f};
inline constexpr glm::vec4 BACKDROP{0.0f, 0.0f, 0.0f, 0.0f};  // faded in by popups
}  // namespace Palette

// Anchor points of the parent's rectangle; (0, 0) is its lower-left corner.
inline constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr glm::vec2 TOP{0.5f, 1.0f};
inline constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr glm::vec2 LEFT{0.0f, 0.5f};
inline constexpr glm::vec2 CENTRE{0.5f, 0.5f};
inline constexpr glm::vec2 RIGHT{1.0f, 0.5f};
inline constexpr glm::vec2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
inline constexpr glm::vec2 BOTTOM_RIGHT{1.0f, 0.0f};

enum class ButtonStyle { Green, Blue, Orange, Red, Purple, Grey };

glm::vec4 StyleColour(ButtonStyle style);

// A root of the scene carrying a canvas; higher `sortingOrder` draws on top.
platform::SceneObject& CanvasRoot(platform::Scene& scene, const std::string& name,
                                  int sortingOrder = 0);
// Adds a click listener to `button`.
void AddClick(platform::ui::Button& button, std::function<void()> onClick);
// At each click, calls `operation` on `target` while the target still lives.
template <class T, class Base>
void OnClick(platform::ui::Button& button, platform::Ref<T> target, void (Base::*operation)()) {
    AddClick(button, [target, operation] {
        if (T* t = target.Get()) {
            (t->*operation)();
        }
    });
}
// The button of a HUD icon group (its child "button"), or an empty handle.
platform::Ref<platform::ui::Button> GroupButton(const platform::Ref<platform::SceneObject>& group);

// A bare element with a layout rectangle, placed at `position` from `anchor` in its parent.
platform::SceneObject& Element(platform::SceneObject& parent, const std::string& name,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                               glm::vec2 pivot = {0.5f, 0.5f});
// An element filling its parent (inset by left, bottom, right, top).
platform::SceneObject& Fill(platform::SceneObject& parent, const std::string& name,
                            glm::vec4 insets = glm::vec4(0.0f));

// A strip across the whole width of its parent, against its top (`top`) or bottom edge:
// `height` tall, `offset` in from that edge, `extraWidth` wider than the parent.
platform::SceneObject& Band(platform::SceneObject& parent, const std::string& name, bool top,
                            float height, float offset = 0.0f, float extraWidth = 0.0f);

// A rounded plain rectangle.
platform::ui::Image& Panel(platform::SceneObject& element, glm::vec4 colour, float radius);
// Decor: drawn only, never the target of a press, so presses reach what lies under it.
platform::ui::Image& Decor(platform::SceneObject& element, glm::vec4 colour, float radius);
// Makes `graphic` (an image or raw image) decor, as above.
template <class Graphic>
Graphic& Decor(Graphic& graphic) {
    graphic.raycastTarget = false;
    return graphic;
}
// A framed popup panel: a dark rim, a body and a lighter band at the top.
platform::SceneObject& FramedPanel(platform::SceneObject& parent, const std::string& name,
                                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                   glm::vec4 body = Palette::PANEL);
// A picture from the atlas, kept in proportion inside its rectangle.
platform::ui::Image& Icon(platform::SceneObject& parent, const std::string& name,
                          const std::string& sprite, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size);
// A white label with a dark outline and a drop shadow, shrunk to fit its rectangle's width.
platform::ui::Text& Label(platform::SceneObject& parent, const std::string& name,
                          const std::string& text, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, float fontSize,
                          platform::TextAlign align = platform::TextAlign::Center,
                          glm::vec4 colour = Palette::WHITE);
// A chunky button: a darker lip under a coloured face with a shine; `caption` may be empty.
platform::ui::Button& MakeButton(platform::SceneObject& parent, const std::string& name,
                                 ButtonStyle style, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size, const std::string& caption = "",
                                 float fontSize = 64.0f);
// A round red marker for the corner of an icon.
platform::SceneObject& RedDot(platform::SceneObject& parent, const std::string& name,
                              glm::vec2 position, float size = 44.0f);
// A full-screen dark backdrop that takes every press (nothing under a popup is clickable).
platform::ui::Image& Backdrop(platform::SceneObject& parent, const std::string& name);

}  // namespace content::ui
