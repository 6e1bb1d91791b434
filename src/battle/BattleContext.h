#pragma once

#include "platform/core/Component.h"
#include "units/IBattleContext.h"

// What the units ask of the level flow, the sound service and the HUD, forwarded to the
// scene's singletons.
class BattleContext : public platform::Component, public IBattleContext {
public:
    void CheckEndgame() override;
    void PlaySound(const Clip& clip, float volume) override;
    Clip GetRandomHitSound() override;
    Clip GetRandomDieSound() override;
    Clip LevelUpSound() override;
    void ShowNewUnitPopup(MonsterType type, int level) override;
    void SetCoinAndButton() override;
};
