#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"

// Six debug buttons that make every model marked "Player" play one animation state, for
// checking the unit animations side by side.
class AnimationTest : public platform::Component {
public:
    struct StateButton {
        float y;
        const char* label;
        const char* state;
    };
    static constexpr float BUTTON_X = 10.0f;
    static constexpr float BUTTON_WIDTH = 200.0f;
    static constexpr float BUTTON_HEIGHT = 80.0f;
    static constexpr std::array<StateButton, 6> BUTTONS{{
        {10.0f, "Idle", "Base Layer.Idle"},
        {120.0f, "Run", "Base Layer.Run"},
        {240.0f, "Attack", "Base Layer.Attack"},
        {360.0f, "Skill", "Base Layer.Skill"},
        {480.0f, "Die", "Base Layer.Die"},
        {600.0f, "Victory", "Base Layer.Victory"},
    }};

    // Plays the state at once on the first child of every object tagged "Player".
    void PlayAll(const std::string& state);

    void OnUpdate() override;
};
