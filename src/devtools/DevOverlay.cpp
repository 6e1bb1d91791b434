/*
 * Offers one list of actions through three inputs: function keys, a debug-GUI window and a panel
 * drawn as screen quads. The constructor fills `buttons`, and the three inputs run the actions
 * stored there. UsesDebugGui picks the panel: the window is built from OnUpdate, the quads by the
 * overlay callback registered in OnActivate. HitTest, OnUpdate and Draw ask the same question, so
 * the pointer is tested against the panel that is on screen.
 */
#include "devtools/DevOverlay.h"

#include <imgui.h>

#include "battle/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/debuggui/DebugGuiSystem.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/RenderList.h"
#include "rewards/BattyReward.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace {

constexpr glm::vec2 CANVAS{1080.0f, 1920.0f};
constexpr float LEFT = 24.0f;
constexpr float TOP = 200.0f;
constexpr float BUTTON_WIDTH = 330.0f;
constexpr float BUTTON_HEIGHT = 86.0f;
constexpr float GAP = 14.0f;

const char* StageName(GameStage stage) {
    switch (stage) {
        case GameStage::Prepare:
            return "Prepare";
        case GameStage::Fight:
            return "Fight";
        case GameStage::End:
            return "End";
    }
    // Reached only by a value outside the three stages; the switch has no default.
    return "?";
}

}  // namespace

DevOverlay::DevOverlay() {
    // The order matters: OnUpdate pairs these entries with F2 to F7 by index, and the labels name
    // the same keys.
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"F2 Start fight", [this] { StartFight(); }},
        {"F3 Buy melee", [this] { BuyMelee(); }},
        {"F4 Buy ranged", [this] { BuyRanged(); }},
        {"F5 Next level", [this] { NextLevel(); }},
        {"F6 Retry", [this] { Retry(); }},
        {"F7 Release bat", [this] { ReleaseBat(); }}};
    float y = TOP;
    for (const auto& [label, action] : actions) {
        buttons.push_back({label, {LEFT, y, BUTTON_WIDTH, BUTTON_HEIGHT}, action});
        // Each row starts 86 + 14 = 100 units below the last, so the six tops run from 200 to 700.
        y += BUTTON_HEIGHT + GAP;
    }
}

bool DevOverlay::Preparing() {
    platform::Ref<GameManager> game = GameManager::I();
    // False also when there is no game manager, so the guarded actions then do nothing.
    return game && game->Stage() == GameStage::Prepare && !game->IsSettingUp();
}

void DevOverlay::StartFight() {
    if (Preparing()) {
        UIManager::I()->StartFight();
    }
}

// As on the HUD, whose purchase groups hide while the armies fight: a unit bought then
// would stand idle on the field or take a cell the set-up routine is filling.
void DevOverlay::BuyMelee() {
    if (Preparing()) {
        UIManager::I()->OnMeleeClick();
    }
}

void DevOverlay::BuyRanged() {
    if (Preparing()) {
        UIManager::I()->OnRangedClick();
    }
}

namespace {

// Closes an open end-of-level popup; true when closing it has already built the level that
// `win` asks for (the popup builds the next level after a win, the same after a loss).
bool ClosePopupBuilds(bool win) {
    platform::Ref<EndGamePopup> popup = EndGamePopup::I();
    if (!popup || !popup->IsShown()) {
        return false;
    }
    // Read before Hide, because closing the popup is what carries out the pending level change. A
    // popup whose result differs from `win` builds the other level, so the caller still has to ask
    // for its own.
    bool builds = popup->LevelChangePending() && popup->IsWin() == win;
    popup->Hide();
    return builds;
}

}  // namespace

void DevOverlay::NextLevel() {
    // After a win, closing the popup has already moved to the next level; calling NextLevel as
    // well would skip one. After a loss the popup builds the same level again, so the call is
    // still needed.
    if (!ClosePopupBuilds(true)) {
        GameManager::I()->NextLevel();
    }
}

void DevOverlay::Retry() {
    if (!ClosePopupBuilds(false)) {
        GameManager::I()->RetryLevel();
    }
}

void DevOverlay::ReleaseBat() {
    if (platform::Ref<BattyReward> batty = BattyReward::I()) {
        batty->ShowBattyGO();
    }
}

std::vector<std::string> DevOverlay::StatusLines() const {
    std::vector<std::string> lines;
    platform::Ref<GameManager> game = GameManager::I();
    platform::Ref<UIManager> ui = UIManager::I();
    if (ui) {
        // Level and coins are copied from the HUD's own labels, so the line shows what the player
        // would read. A label that is not set leaves its place empty.
        lines.push_back("Level " + (ui->levelText ? ui->levelText->text : std::string()) +
                        "   Coins " + (ui->coinText ? ui->coinText->text : std::string()));
    }
    if (game) {
        lines.push_back(std::string("Stage ") + StageName(game->Stage()));
    }
    if (platform::Ref<EndGamePopup> popup = EndGamePopup::I(); popup && popup->IsShown()) {
        lines.push_back(popup->IsWin() ? "WIN: F5 next level" : "LOSE: F6 retry");
    }
    if (platform::Ref<NewUnitPopup> popup = NewUnitPopup::I(); popup && popup->IsShown()) {
        // ShownLevel counts from 0; the text counts from 1.
        lines.push_back("NEW UNIT: level " + std::to_string(popup->ShownLevel() + 1));
    }
    if (ui && ui->toastText && ui->toastText->sceneObject().ActiveSelf()) {
        lines.push_back(ui->toastText->text);
    }
    return lines;
}

glm::vec2 DevOverlay::ToCanvas(glm::vec2 screenPoint) const {
    // The lower bound of 1 keeps a zero-sized screen from dividing by zero. The axes scale
    // separately: in a 540 x 960 window the point (270, 480) becomes (540, 960).
    glm::vec2 screen = glm::max(glm::vec2(engine().ScreenSize()), glm::vec2(1.0f));
    return screenPoint * CANVAS / screen;
}

bool DevOverlay::UsesDebugGui() const {
    const auto* gui = engine().FindSystem<platform::DebugGuiSystem>();
    return gui != nullptr && gui->FrameOpen();
}

void DevOverlay::DrawDebugGui() {
    // The position applies only on first use, so the window can be dragged afterwards.
    // NoSavedSettings keeps the new place from being stored for the next run.
    ImGui::SetNextWindowPos(ImVec2(8, 48), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("Developer (F1)", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    for (const ActionButton& b : buttons) {
        if (ImGui::Button(b.label.c_str(), ImVec2(190, 0))) {
            b.action();
        }
    }
    ImGui::Separator();
    for (const std::string& line : StatusLines()) {
        ImGui::TextUnformatted(line.c_str());
    }
    ImGui::End();
}

const DevOverlay::ActionButton* DevOverlay::ButtonAt(glm::vec2 screenPoint) const {
    glm::vec2 p = ToCanvas(screenPoint);
    for (const ActionButton& b : buttons) {
        // Both edges count as inside. Rows cannot both match, since the first ends at 286 and the
        // second starts at 300.
        if (p.x >= b.rect.x && p.x <= b.rect.x + b.rect.z && p.y >= b.rect.y &&
            p.y <= b.rect.y + b.rect.w) {
            return &b;
        }
    }
    return nullptr;
}

bool DevOverlay::HitTest(glm::vec2 screenPoint) const {
    if (!visible) {
        return false;
    }
    if (UsesDebugGui()) {
        // The lookup needs no null check here, because UsesDebugGui has just found the system.
        return engine().FindSystem<platform::DebugGuiSystem>()->WantsPointer();
    }
    return ButtonAt(screenPoint) != nullptr;
}

void DevOverlay::OnActivate() {
    auto& graphics = engine().System<platform::GraphicsSystem>();
    // The callback holds a bare `this`, so it must be removed before this object goes away;
    // OnDeactivate does that with the stored id.
    overlayId = graphics.AddOverlay([this](platform::RenderList& list) { Draw(list); });
}

void DevOverlay::OnDeactivate() {
    // An id of 0 stands for no registered overlay, which makes a second call harmless.
    if (overlayId != 0) {
        engine().System<platform::GraphicsSystem>().RemoveOverlay(overlayId);
        overlayId = 0;
    }
}

void DevOverlay::OnUpdate() {
    const platform::Input& input = engine().input();
    if (input.GetKeyDown(platform::Key::F1)) {
        visible = !visible;
    }
    const platform::Key keys[] = {platform::Key::F2, platform::Key::F3, platform::Key::F4,
                                  platform::Key::F5, platform::Key::F6, platform::Key::F7};
    // The keys work even while the panel is hidden. The loop is bounded by `buttons`, so `keys`
    // needs an entry for every button added in the constructor.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (input.GetKeyDown(keys[i])) {
            buttons[i].action();
        }
    }
    if (visible && UsesDebugGui()) {
        DrawDebugGui();
        // ImGui has handled the pointer by now; going on would test the same press against the
        // rectangles of the panel that is not drawn.
        return;
    }
    if (visible && input.GetPointerDown()) {
        if (const ActionButton* b = ButtonAt(input.PointerPosition())) {
            b->action();
        }
    }
}

void DevOverlay::Draw(platform::RenderList& list) const {
    if (!visible || UsesDebugGui()) {
        return;
    }
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const ActionButton& b : buttons) {
        list.AddScreenQuad(b.rect, {0.1f, 0.12f, 0.18f, 0.8f}).cornerRadius = 12.0f;
        list.AddScreenText(b.label, b.rect, 38.0f, white);
    }
    // The status goes under the buttons, so the buttons never move.
    float y = buttons.back().rect.y + BUTTON_HEIGHT + GAP;
    for (const std::string& line : StatusLines()) {
        list.AddScreenText(line, {LEFT, y, 1000.0f, 50.0f}, 40.0f, white).align =
            platform::TextAlign::Left;
        y += 52.0f;
    }
}
