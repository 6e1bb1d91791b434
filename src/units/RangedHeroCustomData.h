#pragma once

#include "platform/core/Template.h"

// The projectiles of one level of a ranged unit.
struct RangedHeroCustomData {
    platform::TemplateRef bulletPrefab;
    platform::TemplateRef specialBulletPrefab;
};
