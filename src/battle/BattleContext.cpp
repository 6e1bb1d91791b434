/*
 * Passes the units' requests on to the singletons that answer them and keeps no state of its own.
 * A singleton is looked up anew on each call, so none is held past its scene. The calls need those
 * singletons to be alive.
 */
#include "battle/BattleContext.h"

#include "battle/GameManager.h"
#include "services/AudioManager.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

void BattleContext::CheckEndgame() {
    GameManager::I()->CheckEndgame();
}

void BattleContext::PlaySound(const Clip& clip, float volume) {
    // An empty clip is skipped, so a unit without a sound can pass on what it has.
    if (clip) {
        AudioManager::PlaySound(clip, volume);
    }
}

IBattleContext::Clip BattleContext::GetRandomHitSound() {
    return AudioManager::I()->GetRandomHitSound();
}

IBattleContext::Clip BattleContext::GetRandomDieSound() {
    return AudioManager::I()->GetRandomDieSound();
}

IBattleContext::Clip BattleContext::LevelUpSound() {
    return AudioManager::I()->levelUp;
}

void BattleContext::ShowNewUnitPopup(MonsterType type, int level) {
    NewUnitPopup::I()->Show(type, level);
}

void BattleContext::SetCoinAndButton() {
    UIManager::I()->SetCoinAndButton();
}
