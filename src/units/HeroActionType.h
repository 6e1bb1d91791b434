#pragma once

#include <cstdint>
#include <string_view>

// An animation action. The value is the state machine's integer parameter "stage"; the name
// is the state that PlayStage jumps to.
enum class HeroActionType : int32_t {
    Idle = 0,
    Move = 1,
    Attack = 2,
    Skill = 3,
    Victory = 4,
    Die = 5
};

// "Idle", "Move", "Attack", "Skill", "Victory" or "Die".
constexpr std::string_view HeroActionTypeName(HeroActionType type) {
    switch (type) {
        case HeroActionType::Idle:
            return "Idle";
        case HeroActionType::Move:
            return "Move";
        case HeroActionType::Attack:
            return "Attack";
        case HeroActionType::Skill:
            return "Skill";
        case HeroActionType::Victory:
            return "Victory";
        case HeroActionType::Die:
            return "Die";
    }
    return "Idle";
}
