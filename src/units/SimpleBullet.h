#pragma once

#include "platform/tween/Tween.h"
#include "units/Bullet.h"

// Flies straight at the target's chest height for 12 units; hits the first living opposing
// unit it touches.
class SimpleBullet : public Bullet {
public:
    static constexpr float AIM_HEIGHT = 0.5f;
    static constexpr float FLIGHT_LENGTH = 12.0f;

    void Launch(int level, platform::Ref<Monster> startTarget, int damage,
                bool targetIsEnemy) override;
    void OnTriggerEnter(platform::Collider& other) override;

protected:
    platform::Tween move;
};
