#pragma once

#include <vector>

#include "framework/Singleton.h"
#include "platform/audio/SoundClip.h"

namespace platform {
class SoundManager;
}  // namespace platform

// The game scene's sound service: the music, the volumes from the settings and the shared
// clips. Muting is by volume only, so muted sounds still start, silently.
class AudioManager : public Corvane::Singleton<AudioManager> {
public:
    platform::SoundClipPtr backgroundMusic;  // may be absent
    platform::SoundClipPtr buttonClick;
    platform::SoundClipPtr win;
    platform::SoundClipPtr lose;
    platform::SoundClipPtr reward;
    platform::SoundClipPtr levelUp;
    std::vector<platform::SoundClipPtr> hitSounds;  // not empty
    std::vector<platform::SoundClipPtr> dieSounds;  // not empty

    static void SetMusic(bool enabled);
    static void SetSound(bool enabled);
    static void PlaySound(const platform::SoundClipPtr& clip);
    static void PlaySound(const platform::SoundClipPtr& clip, float volume);
    static void PlayClick();

    platform::SoundClipPtr GetRandomHitSound() const;
    platform::SoundClipPtr GetRandomDieSound() const;

    // Fills the clip fields from the synthesised library (the scene's wiring).
    void UseLibraryClips();

    void OnStart() override;

private:
    static platform::SoundManager& Sounds();
    platform::SoundClipPtr Pick(const std::vector<platform::SoundClipPtr>& clips) const;

    bool isInitialized = false;
};
