/*
 * Fights in two phases, walk then attack, and records the walk in isMoving. OnSkill reads that
 * flag to choose which animation to start again.
 */
#include "units/MeleeSuperHero.h"

#include "units/ActionController.h"

using platform::NextFrame;
using platform::Routine;

Routine MeleeSuperHero::MoveAndAttack() {
    if (AC()) {
        AC()->Move(speed);
    }
    isMoving = true;
    co_await MoveToTarget();
    isMoving = false;
    if (TargetOK() && AC()) {
        AC()->Attack();
    }
    while (TargetOK()) {
        FaceTarget();
        co_await NextFrame{};
    }
}

void MeleeSuperHero::OnNormalAttack() {
    target->TakeDamage(Damage());
}

void MeleeSuperHero::OnSkill() {
    Monster::OnSkill();
    // With a damage of 10 this hit takes 30; the base call above has already emptied the fury.
    target->TakeDamage(Damage() * 3);
    if (!AC()) {
        return;
    }
    // Resume whatever the skill interrupted.
    if (isMoving) {
        AC()->Move(speed);
    } else {
        AC()->Attack();
    }
}
