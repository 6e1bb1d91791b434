/*
 * Plays each strike as a routine that thrusts the hand out and back while the arm is stretched to
 * follow it on every tween update. Attack gives the hand's bullet its damage and side, sets
 * actionType and starts Strike, which repeats while that state and a living target last. Move, Die
 * and Victory end the repetition simply by changing actionType. OnStart must run first, since it
 * stores the rest positions that the thrusts start from.
 */
#include "units/LongHandMonsterActionController.h"

#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "units/HandBullet.h"
#include "units/Monster.h"

using platform::Routine;
using platform::WaitSeconds;

void LongHandMonsterActionController::OnStart() {
    if (hand) {
        handStartLocalPos = hand->transform().LocalPosition();
    }
    if (arm) {
        armStartLocalPos = arm->transform().LocalPosition();
    }
    // The hand hurts only while it flies out.
    if (handCollider) {
        handCollider->SetEnabled(false);
    }
}

void LongHandMonsterActionController::Move(float speed) {
    SuperHeroActionController::Move(speed);
    actionType = HeroActionType::Move;
}

void LongHandMonsterActionController::Die() {
    SuperHeroActionController::Die();
    actionType = HeroActionType::Die;
}

void LongHandMonsterActionController::Victory() {
    SuperHeroActionController::Victory();
    actionType = HeroActionType::Victory;
}

void LongHandMonsterActionController::Attack() {
    SuperHeroActionController::Attack();
    actionType = HeroActionType::Attack;
    if (monster && handBullet) {
        handBullet->damage = monster->Damage();
        handBullet->targetIsEnemy = !monster->IsEnemy();
    }
    StartRoutine(Strike());
}

Routine LongHandMonsterActionController::Strike() {
    const WaitSeconds wait{ATTACK_ANIM_TIME};
    // A thrust of an earlier strike is still playing; that strike keeps going.
    if (moveHandTween.IsActive()) {
        co_return;
    }
    if (monster && monster->IsEnemy()) {
        platform::Log::Info("Call Attack");
    }
    // Tested once per thrust: a change of action or a dead target lets the current thrust finish
    // and prevents the next.
    while (monster && monster->TargetOK() && actionType == HeroActionType::Attack && hand) {
        glm::vec3 targetWorld = monster->Target()->transform().Position();
        platform::Transform* parent = hand->transform().Parent();
        // The hand moves in its parent's space, so the target is converted to that space and only
        // its depth is used.
        float z = (parent != nullptr ? parent->InverseTransformPoint(targetWorld) : targetWorld).z;
        hand->transform().SetLocalPosition(handStartLocalPos);
        platform::Ref<LongHandMonsterActionController> self(this);
        auto stretch = [self] {
            if (!self || !self->hand || !self->arm) {
                return;
            }
            // The arm sits midway between its rest position and the hand. With the rest position
            // at 0, a hand at z 2 puts the arm at z 1 with a z scale of 2 * ratio.
            glm::vec3 h = self->hand->transform().LocalPosition();
            self->arm->transform().SetLocalPosition((h + self->armStartLocalPos) * 0.5f);
            self->arm->transform().SetLocalScale({1.0f, 1.0f, self->ratio * h.z});
        };
        // Two yoyo loops make 0.25 s out and 0.25 s back, reaching 0.5 past the target's depth.
        // The first wait below therefore covers just the outward half.
        moveHandTween =
            platform::Tweens::LocalMove(hand->transform(), {0.0f, 0.0f, z + 0.5f}, ATTACK_ANIM_TIME)
                .SetLoops(2, platform::LoopType::Yoyo)
                .OnUpdate(stretch);
        if (handCollider) {
            handCollider->SetEnabled(true);
        }
        co_await wait;
        if (handCollider) {
            handCollider->SetEnabled(false);
        }
        platform::WaitUntil back = moveHandTween.WaitForCompletion();
        co_await back;
        co_await wait;
    }
}
