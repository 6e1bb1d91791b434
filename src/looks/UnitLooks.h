#pragma once

#include <string>

#include "looks/LookPart.h"

namespace looks {

// How a look moves, beside what it is made of.
struct LookRig {
    bool ranged = false;          // shoots: the weapon arm aims instead of swinging
    bool longReach = false;       // the weapon arm is the long-hand driver's; clips leave it alone
    bool ownSkillMoment = false;  // its driver times the skill's hit moment: no "OnSkill" event
    bool wings = false;           // "WingL"/"WingR" flap
    bool tail = false;            // "Tail" wags
};

struct UnitLook {
    std::string name;  // the card name it shows
    LookParts parts;
    LookRig rig;
};

// The 14 melee and 14 ranged looks, one per unit level, each a table of parts.
class UnitLooks {
public:
    static constexpr int LEVELS = 14;
    // kind 0 melee, 1 ranged; throws std::out_of_range outside 0..1 and 0..LEVELS-1.
    static UnitLook Make(int kind, int level);
    static const char* CardName(int kind, int level);
};

}  // namespace looks
