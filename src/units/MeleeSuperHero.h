#pragma once

#include "units/Monster.h"

// A melee unit whose skill strikes three times as hard and then resumes what it was showing.
class MeleeSuperHero : public Monster {
public:
    MonsterType Type() const override { return MonsterType::Melee; }
    platform::Routine MoveAndAttack() override;
    void OnSkill() override;

    bool IsMoving() const { return isMoving; }

protected:
    void OnNormalAttack() override;

private:
    bool isMoving = false;
};
