#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "ui/UIHitArea.h"

namespace platform {
class RenderList;
}  // namespace platform

// A developer panel over the game until the HUD has its screens: the HUD's actions as
// buttons, and what the HUD would show as text. F1 shows or hides it; F2 to F7 run the six
// actions. In the window it is a debug-GUI panel; without one (headless) it draws itself as
// screen quads and text and hit-tests the pointer itself.
class DevOverlay : public platform::Component, public UIHitArea {
public:
    struct ActionButton {
        std::string label;
        glm::vec4 rect;  // canvas units (1080 x 1920), top-left origin
        std::function<void()> action;
    };

    // Hidden until F1: the HUD is the player's screen.
    bool visible = false;

    // The HUD's operations. Starting a fight and buying work only while the level is being
    // prepared, once every unit stands.
    void StartFight();
    void BuyMelee();
    void BuyRanged();
    void NextLevel();
    void Retry();
    // Releases the bonus bat now, as the end of some levels does.
    void ReleaseBat();

    const std::vector<ActionButton>& Buttons() const { return buttons; }
    // The text lines of the panel.
    std::vector<std::string> StatusLines() const;
    // `screenPoint` in window pixels.
    bool HitTest(glm::vec2 screenPoint) const override;

    DevOverlay();
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    // Stage Prepare with the level set up.
    static bool Preparing();
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const;
    // The drawn panel's button under a window point, or nullptr.
    const ActionButton* ButtonAt(glm::vec2 screenPoint) const;
    void Draw(platform::RenderList& list) const;
    // True while the debug GUI runs a frame: the panel is drawn by it then.
    bool UsesDebugGui() const;
    void DrawDebugGui();

    std::vector<ActionButton> buttons;
    int overlayId = 0;
};
