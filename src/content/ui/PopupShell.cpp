/*
 * Builds the frame shared by popups and returns pointers to its parts. The caller still has to put
 * its component on the host, bind the close button and add the content to the root.
 */
#include "content/ui/PopupShell.h"

#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::ui::Image;
using platform::ui::Text;

namespace content::ui {

PopupShell BuildPopupShell(platform::SceneObject& canvas, const std::string& name,
                           const std::string& title, glm::vec2 position, glm::vec2 size,
                           const Ribbon& ribbon) {
    constexpr glm::vec2 CENTRE{0.5f, 0.5f};
    constexpr glm::vec2 TOP{0.5f, 1.0f};
    // The banner pictures are 640 x 190.
    constexpr float RIBBON_ASPECT = 190.0f / 640.0f;
    PopupShell shell;
    shell.host = &Fill(canvas, name + "Popup");
    shell.background = &Backdrop(*shell.host, "background");
    shell.root = &FramedPanel(*shell.host, name, CENTRE, position, size);

    // The ribbon sits over the frame's top edge; its band is the middle of the picture.
    float width = size.x - 20.0f;
    // The height follows from the width to keep the picture undistorted: a panel 940 wide gets a
    // ribbon of 920 by about 273.
    Image& band = Icon(*shell.root, "titleRibbon", ribbon.sprite, TOP, {0, 70},
                       {width, width * RIBBON_ASPECT});
    band.color = ribbon.tint;
    // Narrower than the ribbon by 120 on each side, which keeps the title off the picture's ends.
    Text& caption = Label(*shell.root, "title", title, TOP, {0, 62}, {width - 240, 130}, 92);
    caption.outlineWidth = 0.2f;

    shell.closeButton =
        &MakeButton(*shell.root, "closeButton", ButtonStyle::Red, {1, 1}, {-40, -130}, {120, 120});
    Icon(shell.closeButton->sceneObject(), "icon", "close", CENTRE, {0, 6}, {74, 74});

    // The host is left active, so a component placed on it is not switched off with the panel.
    shell.root->SetActive(false);
    shell.background->sceneObject().SetActive(false);
    return shell;
}

}  // namespace content::ui
