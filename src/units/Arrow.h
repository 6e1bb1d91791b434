#pragma once

#include "platform/tween/Tween.h"
#include "units/Bullet.h"

// Flies level at height 0.4 for 10 units in the target's direction; hits the first living
// opposing unit it touches.
class Arrow : public Bullet {
public:
    static constexpr float FLIGHT_HEIGHT = 0.4f;
    static constexpr float FLIGHT_LENGTH = 10.0f;

    void Launch(int level, platform::Ref<Monster> startTarget, int damage,
                bool targetIsEnemy) override;
    void OnTriggerEnter(platform::Collider& other) override;

protected:
    platform::Tween move;
};
