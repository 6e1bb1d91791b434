/*
 * Draws a column of buttons through Dear ImGui from OnUpdate, while the debug GUI has a frame
 * open. A press hands that button's state name to PlayAll, which starts it in one pass over the
 * tagged objects.
 */
#include "devtools/AnimationTest.h"

#include <imgui.h>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/debuggui/DebugGuiSystem.h"

void AnimationTest::PlayAll(const std::string& state) {
    for (platform::SceneObject* player : engine().FindAllWithTag("Player")) {
        // Child(0) below needs a child to exist, so a tagged object without one is skipped.
        if (player->ChildCount() == 0) {
            continue;
        }
        if (auto* animator = player->Child(0).GetComponent<platform::Animator>()) {
            animator->Play(state);
        }
    }
}

void AnimationTest::OnUpdate() {
    auto* gui = engine().FindSystem<platform::DebugGuiSystem>();
    if (gui == nullptr || !gui->FrameOpen()) {
        return;
    }
    // One borderless window over the whole screen, so the buttons sit at screen pixels.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // Zero padding keeps the window from adding its own margin. The push must be matched by the
    // PopStyleVar after End.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("AnimationTest", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    for (const StateButton& b : BUTTONS) {
        ImGui::SetCursorPos(ImVec2(BUTTON_X, b.y));
        if (ImGui::Button(b.label, ImVec2(BUTTON_WIDTH, BUTTON_HEIGHT))) {
            PlayAll(b.state);
        }
    }
    ImGui::End();
    ImGui::PopStyleVar();
}
