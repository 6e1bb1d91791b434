#pragma once

#include <vector>

#include "units/Monster.h"
#include "units/RangedHeroCustomData.h"

// A ranged unit: stands on its cell and launches a projectile at each hit moment.
class RangedHero : public Monster {
public:
    // One entry per level, as many as arrActionControllerPrefab.
    std::vector<RangedHeroCustomData> customDatas;
    // Where projectiles start when the driver has no launch points.
    platform::Ref<platform::SceneObject> defaultBulletStartPos;

    const RangedHeroCustomData& CustomData() const { return customDatas.at(Level()); }

    MonsterType Type() const override { return MonsterType::Ranged; }
    bool ChangeLevel(int level) override;
    platform::Routine MoveAndAttack() override;
    void OnSkill() override;

protected:
    void OnNormalAttack() override;

private:
    void Launch(const platform::TemplateRef& bulletTemplate);
};
