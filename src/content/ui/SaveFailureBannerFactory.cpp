/*
 * Assembles the banner from an outer holder that carries the component and an inner panel that
 * carries the look and the text.
 */
#include "content/ui/SaveFailureBannerFactory.h"

#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/SaveFailureBanner.h"

namespace content::ui {

SaveFailureBanner& BuildSaveFailureBanner(platform::SceneObject& canvas) {
    platform::SceneObject& holder =
        Element(canvas, "SaveFailureBanner", TOP, {0, -640}, {1040, 230});
    // Sits on the holder, not on the panel, so hiding the panel does not deactivate the
    // component's own object.
    auto& banner = holder.AddComponent<SaveFailureBanner>();
    platform::SceneObject& panel = Fill(holder, "panel");
    // It tells, it does not block: presses go through to the game under it.
    Decor(panel, Palette::RED, 36);
    platform::ui::Text& message = Label(panel, "messageText", "", CENTRE, {0, 0}, {1000, 210}, 50);
    banner.panel = panel.ref();
    banner.messageText = platform::Ref<platform::ui::Text>(&message);
    panel.SetActive(false);
    return banner;
}

}  // namespace content::ui
