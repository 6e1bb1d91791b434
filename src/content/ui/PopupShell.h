#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {
class SceneObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace platform

namespace content::ui {

// The frame every slide-in popup shares: a host over the whole canvas that carries the
// popup's component, the dark backdrop ("background"), and the framed panel (the popup's
// root, named after the popup so its elements read "DailyReward/claimButtons") with a title
// ribbon over its top edge and a close button in its corner. Root and backdrop start hidden.
struct PopupShell {
    platform::SceneObject* host = nullptr;
    platform::ui::Image* background = nullptr;
    platform::SceneObject* root = nullptr;
    platform::ui::Button* closeButton = nullptr;
};

// The title's banner picture and its tint.
struct Ribbon {
    std::string sprite;
    glm::vec4 tint{1.0f};
};

PopupShell BuildPopupShell(platform::SceneObject& canvas, const std::string& name,
                           const std::string& title, glm::vec2 position, glm::vec2 size,
                           const Ribbon& ribbon);

}  // namespace content::ui
