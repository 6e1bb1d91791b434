#include "content/ui/PopupShell.h"

#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content::ui {

PopupShell BuildPopupShell(platform::SceneObject& canvas, const std::string& name,
                           const std::string& title, glm::vec2 position, glm::vec2 size,
                           glm::vec4 ribbon) {
    constexpr glm::vec2 CENTRE{0.5f, 0.5f};
    constexpr glm::vec2 TOP{0.5f, 1.0f};
    PopupShell shell;
    shell.host = &Fill(canvas, name + "Popup");
    shell.background = &Backdrop(*shell.host, "background");
    shell.root = &FramedPanel(*shell.host, name, CENTRE, position, size);

    // The ribbon sits over the frame's top edge, its tails folded behind.
    platform::SceneObject& band =
        Element(*shell.root, "titleRibbon", TOP, {0, 40}, {size.x - 60, 150});
    glm::vec4 shade{ribbon.r * 0.6f, ribbon.g * 0.6f, ribbon.b * 0.6f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        platform::SceneObject& tail = Element(band, side < 0 ? "tailLeft" : "tailRight", CENTRE,
                                              {side * (size.x * 0.5f - 50), -40}, {150, 110});
        Panel(tail, Palette::INK, 22).raycastTarget = false;
        Panel(Fill(tail, "face", {7, 7, 7, 7}), shade, 16).raycastTarget = false;
    }
    platform::SceneObject& rim = Element(band, "ribbon", CENTRE, {0, 0}, {size.x - 160, 140});
    Panel(rim, Palette::INK, 36).raycastTarget = false;
    platform::SceneObject& face = Fill(rim, "face", {8, 8, 8, 8});
    Panel(face, ribbon, 30).raycastTarget = false;
    Panel(Element(face, "shine", TOP, {0, -8}, {size.x - 220, 34}, TOP), {1, 1, 1, 0.28f}, 17)
        .raycastTarget = false;
    platform::ui::Text& caption =
        Label(band, "title", title, CENTRE, {0, 4}, {size.x - 200, 130}, 92);
    caption.outlineWidth = 0.2f;

    shell.closeButton =
        &MakeButton(*shell.root, "closeButton", ButtonStyle::Red, {1, 1}, {-40, -130}, {120, 120});
    Icon(shell.closeButton->sceneObject(), "icon", "close", CENTRE, {0, 6}, {74, 74});

    shell.root->SetActive(false);
    shell.background->sceneObject().SetActive(false);
    return shell;
}

}  // namespace content::ui
