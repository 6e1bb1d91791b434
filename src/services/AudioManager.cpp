/*
 * Forwards the scene's static audio calls to the sound manager that the engine's AudioOutput owns.
 * The clip fields have to be filled before OnStart, which starts the music from them and then
 * applies the saved settings. PlayClick reads its clip from the singleton instance, while the
 * other static calls need only a current engine.
 */
#include "services/AudioManager.h"

#include "platform/audio/SoundManager.h"
#include "player/SettingData.h"
#include "services/AudioOutput.h"

// Looked up for each call rather than kept, since AudioOutput::UseBackend replaces the sound
// manager and a stored reference would dangle.
platform::SoundManager& AudioManager::Sounds() {
    return platform::Engine::Current().System<AudioOutput>().Sounds();
}

void AudioManager::SetMusic(bool enabled) {
    Sounds().SetVolume(platform::AudioChannel::Music, enabled ? 1.0f : 0.0f);
}

// One setting drives both the Interface and the Sound channel; music has its own.
void AudioManager::SetSound(bool enabled) {
    Sounds().SetVolume(platform::AudioChannel::Interface, enabled ? 1.0f : 0.0f);
    Sounds().SetVolume(platform::AudioChannel::Sound, enabled ? 1.0f : 0.0f);
}

void AudioManager::PlaySound(const platform::SoundClipPtr& clip) {
    PlaySound(clip, 1.0f);
}

void AudioManager::PlaySound(const platform::SoundClipPtr& clip, float volume) {
    Sounds().PlaySound(clip, volume);
}

void AudioManager::PlayClick() {
    PlaySound(I()->buttonClick);
}

// An empty list gives a null clip. The index relies on Range leaving out its upper bound: three
// clips give 0, 1 or 2.
platform::SoundClipPtr AudioManager::Pick(const std::vector<platform::SoundClipPtr>& clips) const {
    if (clips.empty()) {
        return nullptr;
    }
    int r = engine().random().Range(0, static_cast<int>(clips.size()));
    return clips[static_cast<size_t>(r)];
}

platform::SoundClipPtr AudioManager::GetRandomHitSound() const {
    return Pick(hitSounds);
}

platform::SoundClipPtr AudioManager::GetRandomDieSound() const {
    return Pick(dieSounds);
}

void AudioManager::UseLibraryClips() {
    const platform::SoundLibrary& library = engine().System<AudioOutput>().Library();
    backgroundMusic = library.Get("music_main");
    buttonClick = library.Get("click");
    win = library.Get("win");
    lose = library.Get("lose");
    reward = library.Get("coin");
    levelUp = library.Get("level_up");
    hitSounds = {library.Get("hit_0"), library.Get("hit_1"), library.Get("hit_2")};
    dieSounds = {library.Get("death_0"), library.Get("death_1")};
}

void AudioManager::OnStart() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    // A game scene entered again asks for the same tune; it must not restart.
    Sounds().SetIgnoreRepeatedMusic(true);
    if (backgroundMusic) {
        Sounds().PlayMusic(backgroundMusic);
    }
    // With music switched off the tune has still been started, at volume zero, so SetMusic(true)
    // alone makes it heard.
    SetMusic(SettingData::MusicEnable());
    SetSound(SettingData::SoundEnable());
}
