/*
 * Stands in for the battle around the units: each call is counted or stored, and nothing is played
 * or shown. Tests read the public fields and may clear them between steps. The three clips are
 * fixed members, so a test can tell by the clip which sound was asked for.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "units/IBattleContext.h"

// Records what units ask of the level flow, the sound service and the HUD.
class FakeBattleContext : public platform::Component, public IBattleContext {
public:
    struct Played {
        Clip clip;
        float volume;
    };

    Clip hit = MakeClip("hit");
    Clip die = MakeClip("die");
    Clip levelUp = MakeClip("levelUp");

    int endgameChecks = 0;
    // Optional; runs inside CheckEndgame after the counter has gone up, so a test can look at the
    // units at that very moment.
    std::function<void()> onCheckEndgame;
    std::vector<Played> sounds;
    std::vector<std::pair<MonsterType, int>> popups;
    int coinRefreshes = 0;

    void CheckEndgame() override {
        ++endgameChecks;
        if (onCheckEndgame) {
            onCheckEndgame();
        }
    }
    void PlaySound(const Clip& clip, float volume) override { sounds.push_back({clip, volume}); }
    Clip GetRandomHitSound() override { return hit; }
    Clip GetRandomDieSound() override { return die; }
    Clip LevelUpSound() override { return levelUp; }
    void ShowNewUnitPopup(MonsterType type, int level) override {
        popups.emplace_back(type, level);
    }
    void SetCoinAndButton() override { ++coinRefreshes; }

    // Compares the clip handles, not the names.
    size_t Count(const Clip& clip) const {
        size_t n = 0;
        for (const Played& p : sounds) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }

    // Each call makes a new clip, so two clips with the same name are still counted apart.
    static Clip MakeClip(const char* name) {
        return std::make_shared<const platform::SoundClip>(name, 8000, 1,
                                                           std::vector<int16_t>(80, 0));
    }
};
