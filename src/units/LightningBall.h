#pragma once

#include "platform/tween/Sequence.h"
#include "units/Bullet.h"

// Grows, then flies 10 units at the target; `speed` is the flight's duration in seconds.
// It strikes the first opposing unit it touches, dead or alive, three times as hard.
class LightningBall : public Bullet {
public:
    static constexpr float AIM_HEIGHT = 0.4f;
    static constexpr float FLIGHT_LENGTH = 10.0f;
    static constexpr float GROW_SECONDS = 0.3f;
    static constexpr float START_SCALE = 0.5f;
    static constexpr int DAMAGE_FACTOR = 3;

    void Launch(int level, platform::Ref<Monster> startTarget, int damage,
                bool targetIsEnemy) override;
    void OnHitTarget(Monster& target) override;
    void OnTriggerEnter(platform::Collider& other) override;

protected:
    platform::Sequence move;
};
