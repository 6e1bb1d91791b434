#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// The hit handler on a long-hand driver's hand: hurts every living unit of the target side
// its volume touches, and stays.
class HandBullet : public platform::Component {
public:
    int32_t damage = 0;
    bool targetIsEnemy = true;

    void Init(int damage, bool targetIsEnemy);
    void OnTriggerEnter(platform::Collider& other) override;
};
