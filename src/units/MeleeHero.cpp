/*
 * Walks into range, starts the attack animation once and then just keeps facing the target; the
 * damage is dealt in OnNormalAttack, which Monster::OnAttack calls.
 */
#include "units/MeleeHero.h"

#include "units/ActionController.h"

using platform::NextFrame;
using platform::Routine;

Routine MeleeHero::MoveAndAttack() {
    if (AC()) {
        AC()->Move(speed);
    }
    co_await MoveToTarget();
    if (TargetOK() && AC()) {
        AC()->Attack();
    }
    while (TargetOK()) {
        FaceTarget();
        co_await NextFrame{};
    }
}

void MeleeHero::OnNormalAttack() {
    target->TakeDamage(Damage());
}
