#pragma once

#include "platform/audio/SoundClip.h"

namespace platform {

// Recipes of the game's one-shot sounds, synthesised as mono clips.
class SoundEffects {
public:
    static constexpr int kHitVariants = 3;
    static constexpr int kDeathVariants = 2;

    static SoundClip Click(int sampleRate);
    // `variant` is taken modulo the variant count.
    static SoundClip Hit(int sampleRate, int variant);
    static SoundClip Death(int sampleRate, int variant);
    static SoundClip Win(int sampleRate);
    static SoundClip Lose(int sampleRate);
    static SoundClip Coin(int sampleRate);
    static SoundClip LevelUp(int sampleRate);
    static SoundClip Attack(int sampleRate);
    static SoundClip Skill(int sampleRate);
    static SoundClip Impact(int sampleRate);
};

}  // namespace platform
