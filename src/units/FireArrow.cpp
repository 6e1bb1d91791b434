/*
 * Flies a projectile along a computed arc and applies its damage as an area hit on landing. Launch
 * fixes both ends of the arc, then a linear tween drives the parameter from 0 to 1 and places the
 * projectile through ArcPoint. Completion runs Blast before the object is destroyed, since Blast
 * measures from its position.
 */
#include "units/FireArrow.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "units/Monster.h"

glm::vec3 FireArrow::ArcPoint(glm::vec3 s, glm::vec3 t, float u) {
    float h = ARC_HEIGHT_RATIO * glm::distance(s, t);
    glm::vec3 base = s + (t - s) * std::clamp(u, 0.0f, 1.0f);
    // From (0,0,0) to (10,0,0), h is 3, so at u = 0.5 the lift is 4 * (1.5 - 0.75) = 3, the peak.
    return {base.x, base.y + 4.0f * (h * u - h * u * u), base.z};
}

void FireArrow::Launch(int level, platform::Ref<Monster> target, int damage, bool targetIsEnemy) {
    Bullet::Launch(level, target, damage, targetIsEnemy);
    if (!arrFireFx.empty() && !colorByLevel.empty()) {
        // The level is clamped to the list: with three gradients, level 5 takes the last one.
        const ParticleGradient& colour = colorByLevel[static_cast<size_t>(
            std::clamp<int>(level, 0, static_cast<int>(colorByLevel.size()) - 1))];
        for (const auto& fx : arrFireFx) {
            if (fx) {
                fx->SetColours(colour.start, colour.end);
            }
        }
    }
    glm::vec3 start = transform().Position();
    glm::vec3 t = target->transform().Position();
    glm::vec3 landing{t.x, targetPosY, t.z};
    // The arc starts at height 0 below the launch point, whatever height the projectile was
    // created at.
    glm::vec3 arcStart{start.x, 0.0f, start.z};
    if (!(speed > 0.0f)) {
        platform::Log::Error("projectile \"" + sceneObject().Name() + "\" has no speed");
        sceneObject().Destroy();
        return;
    }
    float duration = glm::distance(landing, arcStart) / speed;
    platform::Ref<FireArrow> self(this);
    auto step = [self, arcStart, landing](float u) {
        if (!self) {
            return;
        }
        platform::Transform& tr = self->transform();
        tr.SetPosition(ArcPoint(arcStart, landing, u));
        // It faces a point slightly further along the arc; in the last hundredth it keeps its
        // heading.
        if (u + 0.01f < 1.0f) {
            glm::vec3 ahead = ArcPoint(arcStart, landing, u + 0.01f);
            if (glm::vec3 to = ahead - tr.Position(); glm::dot(to, to) > 1e-12f) {
                tr.LookAt(ahead);
            }
        }
    };
    auto land = [self] {
        if (self) {
            self->Blast();
            self->sceneObject().Destroy();
        }
    };
    platform::Tweens::FromTo<float>(step, 0.0f, 1.0f, duration)
        .SetEase(platform::Ease::Linear)
        .SetTarget(*this)
        .OnComplete(land);
}

void FireArrow::Blast() {
    glm::vec3 at = transform().Position();
    // A copy: a death in the blast must not disturb the walk.
    std::vector<platform::Ref<Monster>> units = Monster::All;
    for (const platform::Ref<Monster>& unit : units) {
        // The range is strict: a unit exactly aoeDamageRange away is unhurt.
        if (unit && unit->Hp() > 0 && unit->IsEnemy() == targetIsEnemy &&
            glm::distance(at, unit->transform().Position()) < aoeDamageRange) {
            unit->TakeDamage(damage);
        }
    }
}
