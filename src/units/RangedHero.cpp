/*
 * Fights from where it stands: MoveAndAttack starts the attack animation and keeps facing the
 * target without walking. Normal attacks and skills both go through Launch, which creates a
 * projectile and gives it the target, damage and side; they differ in the template they pass.
 */
#include "units/RangedHero.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "units/ActionController.h"
#include "units/Bullet.h"

using platform::NextFrame;
using platform::Routine;

bool RangedHero::ChangeLevel(int level) {
    if (customDatas.size() != arrActionControllerPrefab.size()) {
        // A mismatch is only logged; the level change still goes ahead.
        platform::Log::Error("Mỗi AC phải tương ứng với 1 customDatas");
    }
    return Monster::ChangeLevel(level);
}

Routine RangedHero::MoveAndAttack() {
    if (TargetOK() && AC()) {
        AC()->Attack();
    }
    while (TargetOK()) {
        FaceTarget();
        co_await NextFrame{};
    }
}

void RangedHero::OnNormalAttack() {
    Launch(CustomData().bulletPrefab);
}

void RangedHero::OnSkill() {
    Monster::OnSkill();
    Launch(CustomData().specialBulletPrefab);
    if (AC()) {
        // The skill replaced the attack animation, so it is started again for the normal shots to
        // continue.
        AC()->Attack();
    }
}

void RangedHero::Launch(const platform::TemplateRef& bulletTemplate) {
    if (!bulletTemplate) {
        throw std::runtime_error("ranged unit of level " + std::to_string(Level()) +
                                 " has no projectile template");
    }
    glm::vec3 start = transform().Position();
    // The look's first point is preferred, then the default start position, and failing both the
    // unit's own position.
    if (AC() && !AC()->points.empty() && AC()->points.front()) {
        start = AC()->points.front()->transform().Position();
    } else if (defaultBulletStartPos) {
        start = defaultBulletStartPos->transform().Position();
    }
    // A top-level object: the projectile lives on if its launcher dies.
    platform::SceneObject& shot = engine().Instantiate(*bulletTemplate);
    shot.transform().SetPosition(start);
    auto* bullet = shot.GetComponent<Bullet>();
    if (bullet == nullptr) {
        // Removes the new object before throwing, so that no stray projectile is left in the
        // scene.
        shot.Destroy();
        throw std::runtime_error("projectile template \"" + bulletTemplate->name +
                                 "\" has no Bullet");
    }
    // The damage is passed as a number at launch, and the last argument is true when a player's
    // unit fires, as its targets are enemies.
    bullet->Launch(Level(), target, Damage(), !IsEnemy());
}
