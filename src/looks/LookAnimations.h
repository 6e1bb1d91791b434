#pragma once

#include <array>

#include "looks/UnitLooks.h"
#include "platform/animation/AnimatorController.h"

namespace looks {

// The state machine of a unit look: states "Idle", "Move", "Run", "Attack", "Skill", "Die"
// and "Victory" with clips made from the look's own rest pose, the integer "stage" that
// the stage-driven drivers set (Idle 0, Move 1, Attack 2, Skill 3, Victory 4, Die 5), and
// the hit moments "OnAttack" and "OnSkill".
class LookAnimations {
public:
    static constexpr const char* STAGE = "stage";
    static constexpr std::array<const char*, 6> STAGE_STATES{"Idle",  "Move",    "Attack",
                                                             "Skill", "Victory", "Die"};
    static constexpr float ATTACK_LENGTH = 0.8f;
    static constexpr float ATTACK_HIT = 0.4f;
    static constexpr float SKILL_LENGTH = 1.0f;
    static constexpr float SKILL_HIT = 0.55f;
    static constexpr float FADE = 0.08f;

    static platform::AnimatorControllerRef Controller(const UnitLook& look);
};

}  // namespace looks
