#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "units/HeroActionType.h"

namespace platform {
class SceneObject;
class SoundClip;
}  // namespace platform

class Monster;

// The animation driver of one unit level: shows the unit's actions on its look and reports
// the attack and skill hit moments back to the unit.
class ActionController : public platform::Component {
public:
    // The unit shown; absent for the popups' 3D figures.
    platform::Ref<Monster> monster;
    // Launch points; points[0] is where a ranged unit's projectiles start. May be empty.
    std::vector<platform::Ref<platform::SceneObject>> points;

    virtual void Move(float speed) = 0;
    virtual void Attack() = 0;
    virtual void Skill() = 0;
    virtual void Die() = 0;
    virtual void Victory() = 0;
    virtual void SetOutline(bool enabled) = 0;
    virtual void PlayStage(HeroActionType stage) = 0;

protected:
    // A hit moment counts only on an active driver whose unit still has a living target.
    bool CanHit() const;
    // A clip at full volume, or a random death sound at half, through the sound service.
    void PlaySound(const std::shared_ptr<const platform::SoundClip>& clip) const;
    void PlayDieSound() const;
};
