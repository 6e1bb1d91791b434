/*
 * Checks the mixer through what it exposes (open flag, music flag, voice gains, log lines), not by
 * listening. The fixture selects the dummy SDL driver and starts a log capture before the test
 * body builds a backend, so opening messages are caught too. Backends live inside the test bodies,
 * so each is destroyed before the fixture restores the environment. Only one backend can hold the
 * device at a time, and the tests rely on that scoping to pass it on.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundManager.h"
#include "platform/audio/TestClips.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

using testing::SineClip;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because a later setenv may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            // A variable that was unset before is removed again, not left empty; the optional
            // keeps the two cases apart.
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class MixerAudioBackendTest : public ::testing::Test {
protected:
    MixerAudioBackendTest() { Log::SetStderrLevel(LogLevel::Error); }
    ~MixerAudioBackendTest() override { Log::SetStderrLevel(LogLevel::Information); }

    // Gains of every voice of a channel.
    static std::vector<float> VoiceLevels(const MixerAudioBackend& backend, AudioChannel channel) {
        // A channel owns a run of consecutive voice numbers. Idle voices are included, so the
        // result always has VoiceCount entries.
        std::vector<float> levels;
        const int first = MixerAudioBackend::FirstVoice(channel);
        for (int v = first; v < first + MixerAudioBackend::VoiceCount(channel); ++v) {
            levels.push_back(backend.VoiceGain(v));
        }
        return levels;
    }

    // Never depend on a sound card, whoever runs the binary.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    LogCapture log_;
};

TEST_F(MixerAudioBackendTest, OpensWithoutSoundCardAndPlaysWithoutError) {
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    // Shows that the fixture's variable took effect: the log names the dummy driver.
    EXPECT_EQ(log_.Count("Audio device open (driver dummy"), 1u);

    const SoundClipPtr tune = SineClip("tune", 1.0, 2);
    const SoundClipPtr otherTune = SineClip("other_tune", 0.5, 1);
    backend.StartMusic(tune);
    EXPECT_TRUE(backend.IsMusicPlaying());
    backend.StartMusic(otherTune);
    EXPECT_TRUE(backend.IsMusicPlaying());

    // More one-shots than voices: the oldest are cut off, none fails.
    const SoundClipPtr hit = SineClip("hit", 0.3);
    // Issued far faster than a 0.3 s clip can end, so voices must be reused.
    for (int i = 0; i < 3 * MixerAudioBackend::kSoundVoices; ++i) {
        backend.PlayOneShot(hit, AudioChannel::Sound, 1.0f);
        backend.PlayOneShot(hit, AudioChannel::Interface, 1.0f);
    }
    backend.StopMusic();
    EXPECT_FALSE(backend.IsMusicPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(MixerAudioBackendTest, ChannelVolumeScalesVoicesAlreadyPlaying) {
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    backend.SetChannelVolume(AudioChannel::Sound, 1.0f);
    backend.SetChannelVolume(AudioChannel::Interface, 1.0f);
    // Two seconds keep both voices busy to the last check, so the final one-shot has to take a
    // different voice.
    const SoundClipPtr hit = SineClip("hit", 2.0);
    backend.PlayOneShot(hit, AudioChannel::Sound, 0.5f);
    backend.PlayOneShot(hit, AudioChannel::Interface, 1.0f);

    // Exact float comparison works here: 1, 0.5, 0.25 and 0 are held without rounding, and so are
    // their products.
    auto count = [&backend](AudioChannel channel, float level) {
        const std::vector<float> levels = VoiceLevels(backend, channel);
        return static_cast<int>(std::count(levels.begin(), levels.end(), level));
    };
    EXPECT_EQ(count(AudioChannel::Sound, 0.5f), 1);

    backend.SetChannelVolume(AudioChannel::Sound, 0.5f);
    EXPECT_EQ(count(AudioChannel::Sound, 0.25f), 1);
    EXPECT_EQ(count(AudioChannel::Interface, 1.0f), 1);

    backend.SetChannelVolume(AudioChannel::Sound, 0.0f);
    // Idle voices read zero as well, so the whole range is counted.
    EXPECT_EQ(count(AudioChannel::Sound, 0.0f), MixerAudioBackend::kSoundVoices);

    // A new one-shot starts at its own volume times the channel's.
    backend.SetChannelVolume(AudioChannel::Sound, 0.5f);
    backend.PlayOneShot(hit, AudioChannel::Sound, 1.0f);
    EXPECT_EQ(count(AudioChannel::Sound, 0.5f), 1);
    // The first shot is back at 0.5 * 0.5 = 0.25 after the channel was at zero. Its own volume
    // must therefore be stored apart from the channel's; scaling the gain in place would have lost
    // it.
    EXPECT_EQ(count(AudioChannel::Sound, 0.25f), 1);
}

TEST_F(MixerAudioBackendTest, MusicVolumeFollowsTheMusicChannel) {
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    backend.SetChannelVolume(AudioChannel::Music, 0.0f);
    backend.StartMusic(SineClip("tune", 1.0, 2));
    EXPECT_TRUE(backend.IsMusicPlaying());
    EXPECT_EQ(backend.VoiceGain(MixerAudioBackend::kMusicVoice), 0.0f);
    backend.SetChannelVolume(AudioChannel::Music, 0.75f);
    EXPECT_EQ(backend.VoiceGain(MixerAudioBackend::kMusicVoice), 0.75f);
    EXPECT_TRUE(backend.IsMusicPlaying());
}

TEST_F(MixerAudioBackendTest, GoesSilentWhenTheDeviceCannotOpen) {
    ScopedEnv badDriver("SDL_AUDIODRIVER", "no_such_driver");
    auto backend = std::make_unique<MixerAudioBackend>();
    // Stays valid after the move below, which hands over ownership without relocating the object.
    // The manager then keeps it alive until the end of the test.
    MixerAudioBackend& mixer = *backend;
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log_.Count("Audio device could not be opened"), 1u);

    // Everything still works, silently, through the manager.
    SoundManager manager(std::move(backend));
    manager.SetVolume(AudioChannel::Sound, 0.5f);
    manager.PlayMusic(SineClip("tune"));
    manager.PlaySound(SineClip("hit"));
    manager.PlayInterfaceSound(SineClip("click"));
    manager.StopMusic();
    EXPECT_FALSE(mixer.IsMusicPlaying());
    // Still the one warning from opening: calls on a closed backend must not log again.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
}

TEST_F(MixerAudioBackendTest, SecondBackendStaysSilentAndLeavesTheFirstPlaying) {
    MixerAudioBackend first;
    ASSERT_TRUE(first.IsOpen());
    first.StartMusic(SineClip("tune", 1.0, 2));
    {
        // Destroyed while the first is playing, so its destructor must not close a device it never
        // opened.
        MixerAudioBackend second;
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(log_.Count("already open"), 1u);
    }
    EXPECT_TRUE(first.IsMusicPlaying());
    first.PlayOneShot(SineClip("hit"), AudioChannel::Sound, 1.0f);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
}

TEST_F(MixerAudioBackendTest, ReopensAfterTheFirstBackendIsGone) {
    { MixerAudioBackend first; }
    // The braces above have already ended the first backend. Its destructor must release the
    // device, or this one would be refused as in the previous test.
    MixerAudioBackend again;
    EXPECT_TRUE(again.IsOpen());
    again.StartMusic(SineClip("tune", 1.0, 2));
    EXPECT_TRUE(again.IsMusicPlaying());
}

}  // namespace
}  // namespace platform
