#pragma once

#include "units/EffectTemplate.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The battle's particle effects, spawned from the effects pool: the registered looks'
// effects (LookLibrary::Register must have run) with the pose they are spawned at.
class BattleEffects {
public:
    // Where a bought or granted unit is placed.
    static EffectTemplate Spawn(const platform::Engine& engine);
    // At each level-up.
    static EffectTemplate LevelUp(const platform::Engine& engine);
    // At each hit a unit takes.
    static EffectTemplate Hit(const platform::Engine& engine);
    // Where a bullet, an arrow or a lightning ball ends.
    static EffectTemplate BulletImpact(const platform::Engine& engine);
    static EffectTemplate ArrowImpact(const platform::Engine& engine);
    static EffectTemplate LightningImpact(const platform::Engine& engine);
    // Where a fire arrow lands.
    static EffectTemplate FireBlast(const platform::Engine& engine);
};

}  // namespace content
