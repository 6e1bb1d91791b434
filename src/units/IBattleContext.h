#pragma once

#include <memory>

#include "records/MonsterType.h"

namespace platform {
class Engine;
class SoundClip;
}  // namespace platform

// What units ask of the level flow, the sound service and the HUD. A component of the game
// scene implements it (forwarding to GameManager, AudioManager, UIManager and NewUnitPopup),
// so units stay testable with a fake. Without one in the scene these calls are skipped.
class IBattleContext {
public:
    using Clip = std::shared_ptr<const platform::SoundClip>;

    virtual ~IBattleContext() = default;

    // GameManager.I.CheckEndgame(): a unit has just reached 0 hit points.
    virtual void CheckEndgame() = 0;
    // AudioManager.PlaySound(clip, volume); a null clip plays nothing.
    virtual void PlaySound(const Clip& clip, float volume) = 0;
    // AudioManager.I.GetRandomHitSound() / GetRandomDieSound().
    virtual Clip GetRandomHitSound() = 0;
    virtual Clip GetRandomDieSound() = 0;
    // AudioManager.I.levelUp.
    virtual Clip LevelUpSound() = 0;
    // NewUnitPopup.I.Show(type, level): a unit reached a level no other saved unit has.
    virtual void ShowNewUnitPopup(MonsterType type, int level) = 0;
    // UIManager.I.SetCoinAndButton(), after a merge.
    virtual void SetCoinAndButton() = 0;

    // The first active implementation in the loaded scenes, or nullptr.
    static IBattleContext* Find(const platform::Engine& engine);
};
