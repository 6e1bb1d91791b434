#pragma once

#include "units/Monster.h"

// A melee unit: walks to its target once, then strikes it at the attack's hit moments.
class MeleeHero : public Monster {
public:
    MonsterType Type() const override { return MonsterType::Melee; }
    platform::Routine MoveAndAttack() override;

protected:
    void OnNormalAttack() override;
};
