#pragma once

#include "units/EffectTemplate.h"

namespace content {

// The particle effects of the battle, spawned from the effects pool.
class BattleEffects {
public:
    static EffectTemplate Spawn();
    static EffectTemplate LevelUp();
    static EffectTemplate Hit();
    static EffectTemplate Impact();
    static EffectTemplate Blast();
};

}  // namespace content
