#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "units/Bullet.h"
#include "units/ParticleGradient.h"

namespace platform {
class ParticleEffect;
}  // namespace platform

// Arcs to the target's ground position and, on landing, hurts every living opposing unit
// within aoeDamageRange by the full damage. It has no trigger hit.
class FireArrow : public Bullet {
public:
    // Peak height over the straight line, as a share of the flight's length.
    static constexpr float ARC_HEIGHT_RATIO = 0.3f;

    float targetPosY = 0.02f;
    float aoeDamageRange = 1.5f;
    std::vector<platform::Ref<platform::ParticleEffect>> arrFireFx;
    // By launcher level; must not be empty when arrFireFx is not.
    std::vector<ParticleGradient> colorByLevel;

    void Launch(int level, platform::Ref<Monster> startTarget, int damage,
                bool targetIsEnemy) override;

    // The arc from `s` to `t` at parameter `u`: the straight line lifted by
    // 4 h u (1 - u), h = 0.3 |t - s|.
    static glm::vec3 ArcPoint(glm::vec3 s, glm::vec3 t, float u);

private:
    void Blast();
};
