/*
 * Drives the sound manager against a backend that records calls instead of playing them, then
 * compares what the manager reports with what reached the recorder. The manager owns the recorder,
 * and the fixture keeps a plain pointer to it for inspection. Constructing a manager already sends
 * three calls, so tests that look at the list of later calls clear it first. Tests that count
 * music starts have no need to.
 */
#include "platform/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/TestClips.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

using testing::SineClip;
using Kind = RecordingAudioBackend::CallKind;

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves the local unique_ptr null.
        recorder_ = backend.get();
        manager_ = std::make_unique<SoundManager>(std::move(backend));
    }

    RecordingAudioBackend& Recorder() { return *recorder_; }
    SoundManager& Manager() { return *manager_; }

    // Three separate objects, since the manager tells music apart by pointer.
    SoundClipPtr tune_ = SineClip("tune");
    SoundClipPtr otherTune_ = SineClip("other_tune");
    SoundClipPtr hit_ = SineClip("hit");

private:
    RecordingAudioBackend* recorder_ = nullptr;  // owned by the manager
    std::unique_ptr<SoundManager> manager_;
};

TEST(SoundManagerConstruction, RejectsNullBackendAndPushesStartVolumes) {
    EXPECT_THROW(SoundManager(nullptr), std::invalid_argument);

    auto backend = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& recorder = *backend;
    SoundManager manager(std::move(backend));
    // Three calls for three channels: the backend is told the manager's volumes at once and need
    // not share its defaults.
    ASSERT_EQ(recorder.Calls().size(), 3u);
    for (AudioChannel channel :
         {AudioChannel::Music, AudioChannel::Sound, AudioChannel::Interface}) {
        EXPECT_FLOAT_EQ(manager.Volume(channel), 1.0f);
        EXPECT_FLOAT_EQ(recorder.ChannelVolume(channel), 1.0f);
    }
}

TEST_F(SoundManagerTest, VolumesAreClampedOnEveryChannel) {
    struct Case {
        float requested;
        float expected;
    };
    // Infinities go to the nearest end of the range and NaN goes to 0. NaN needs care in any
    // clamp, because every ordered comparison with it is false and it can slip through.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                          {1.7f, 1.0f},  {inf, 1.0f},  {-inf, 0.0f},   {std::nanf(""), 0.0f}};
    for (AudioChannel channel :
         {AudioChannel::Music, AudioChannel::Sound, AudioChannel::Interface}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(AudioChannelName(channel)) + " " +
                         std::to_string(c.requested));
            Manager().SetVolume(channel, c.requested);
            EXPECT_EQ(Manager().Volume(channel), c.expected);
            EXPECT_EQ(Recorder().ChannelVolume(channel), c.expected);
            // Muted means a volume of zero after clamping, so -0.5, -inf and NaN mute the channel,
            // while 0.25 does not.
            EXPECT_EQ(Manager().IsMuted(channel), c.expected == 0.0f);
        }
    }
}

TEST_F(SoundManagerTest, ChannelsAreIndependent) {
    Manager().SetVolume(AudioChannel::Sound, 0.0f);
    EXPECT_FLOAT_EQ(Manager().Volume(AudioChannel::Music), 1.0f);
    EXPECT_FLOAT_EQ(Manager().Volume(AudioChannel::Interface), 1.0f);
    // Sound is at 0 by now, so a change to Music must not bring it back to 1.
    Manager().SetVolume(AudioChannel::Music, 0.3f);
    EXPECT_FLOAT_EQ(Manager().Volume(AudioChannel::Sound), 0.0f);
    EXPECT_FLOAT_EQ(Recorder().ChannelVolume(AudioChannel::Interface), 1.0f);
}

TEST_F(SoundManagerTest, SameMusicIsNotRestartedAndAnotherClipSwitches) {
    Manager().PlayMusic(tune_);
    Manager().PlayMusic(tune_);
    EXPECT_EQ(Recorder().MusicStartCount(), 1u);
    EXPECT_EQ(Recorder().Music(), tune_);

    Manager().PlayMusic(otherTune_);
    EXPECT_EQ(Recorder().MusicStartCount(), 2u);
    EXPECT_EQ(Recorder().Music(), otherTune_);
    EXPECT_EQ(Manager().CurrentMusic(), otherTune_);

    // Only the current clip counts as a repeat. This one has played before, but otherTune_ is
    // current, so it starts afresh as the third start.
    Manager().PlayMusic(tune_);
    EXPECT_EQ(Recorder().MusicStartCount(), 3u);
    EXPECT_EQ(Recorder().Music(), tune_);
}

TEST_F(SoundManagerTest, ClipsAreToldApartByIdentityNotName) {
    // Same name and same samples as tune_, but a different object, so playing it counts as a
    // switch.
    const SoundClipPtr twin = SineClip("tune");
    Manager().PlayMusic(tune_);
    Manager().PlayMusic(twin);
    EXPECT_EQ(Recorder().MusicStartCount(), 2u);
    EXPECT_EQ(Recorder().Music(), twin);
}

TEST_F(SoundManagerTest, StoppedMusicStartsAgainWhenAskedAgain) {
    Manager().PlayMusic(tune_);
    Manager().StopMusic();
    EXPECT_EQ(Recorder().Music(), nullptr);
    // Stopping must also forget the clip. If tune_ were still current, the next request would be
    // taken for a repeat and nothing would start.
    EXPECT_EQ(Manager().CurrentMusic(), nullptr);
    Manager().PlayMusic(tune_);
    EXPECT_EQ(Recorder().MusicStartCount(), 2u);
    EXPECT_EQ(Recorder().Music(), tune_);
}

TEST_F(SoundManagerTest, StopWithoutMusicDoesNothing) {
    // Drops the calls made during construction, so an empty list proves that StopMusic sent
    // nothing.
    Recorder().ClearCalls();
    Manager().StopMusic();
    EXPECT_TRUE(Recorder().Calls().empty());
}

TEST_F(SoundManagerTest, RepeatedMusicRestartsWhenNotIgnored) {
    // Ignoring repeats is the default, which the tests above depend on.
    EXPECT_TRUE(Manager().IgnoresRepeatedMusic());
    Manager().SetIgnoreRepeatedMusic(false);
    Manager().PlayMusic(tune_);
    Manager().PlayMusic(tune_);
    EXPECT_EQ(Recorder().MusicStartCount(), 2u);
}

TEST_F(SoundManagerTest, MutedMusicKeepsRunningAndIsHeardWhenTurnedUp) {
    // Muted before the start on purpose: the start must still reach the backend. If it were
    // skipped at volume 0, turning the channel up later would have nothing to make heard.
    Manager().SetVolume(AudioChannel::Music, 0.0f);
    Manager().PlayMusic(tune_);
    ASSERT_EQ(Recorder().MusicStartCount(), 1u);
    EXPECT_FLOAT_EQ(Recorder().ChannelVolume(AudioChannel::Music), 0.0f);

    // A reloaded scene asks for the same music and then turns it up.
    Manager().PlayMusic(tune_);
    Manager().SetVolume(AudioChannel::Music, 1.0f);
    // Still the first start, so the tune carried on from where it was and only its channel volume
    // rose.
    EXPECT_EQ(Recorder().MusicStartCount(), 1u);
    EXPECT_EQ(Recorder().Music(), tune_);
    EXPECT_FLOAT_EQ(Recorder().ChannelVolume(AudioChannel::Music), 1.0f);
}

TEST_F(SoundManagerTest, OneShotsGoToTheirChannelWithClampedVolume) {
    struct Case {
        const char* name;
        // A member function pointer lets one table cover both play methods. Default arguments do
        // not apply through it, so each row gives a volume.
        void (SoundManager::*play)(const SoundClipPtr&, float);
        AudioChannel channel;
        float volume;
        float expected;
    };
    const Case cases[] = {
        {"sound", &SoundManager::PlaySound, AudioChannel::Sound, 0.5f, 0.5f},
        {"sound loud", &SoundManager::PlaySound, AudioChannel::Sound, 3.0f, 1.0f},
        {"interface", &SoundManager::PlayInterfaceSound, AudioChannel::Interface, 0.25f, 0.25f},
        {"interface negative", &SoundManager::PlayInterfaceSound, AudioChannel::Interface, -1.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves just this row's call in the list, which makes front() below the right one.
        Recorder().ClearCalls();
        (Manager().*c.play)(hit_, c.volume);
        ASSERT_EQ(Recorder().Calls().size(), 1u);
        const auto& call = Recorder().Calls().front();
        EXPECT_EQ(call.kind, Kind::OneShot);
        EXPECT_EQ(call.clip, hit_);
        EXPECT_EQ(call.channel, c.channel);
        // Clamping happens before the backend is called: 3.0 arrives as 1.0 and -1.0 as 0.0. The
        // negative shot is still sent, not dropped.
        EXPECT_FLOAT_EQ(call.volume, c.expected);
    }
}

TEST_F(SoundManagerTest, DefaultOneShotVolumeIsFull) {
    Manager().PlaySound(hit_);
    Manager().PlayInterfaceSound(hit_);
    // Shots come back in the order they were played: Sound first, then Interface.
    const auto shots = Recorder().OneShots("hit");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0].HeardVolume(), 1.0f);
    EXPECT_FLOAT_EQ(shots[1].HeardVolume(), 1.0f);
}

TEST_F(SoundManagerTest, MutedSoundChannelStillStartsOneShotsSilently) {
    Manager().PlayMusic(tune_);
    Manager().SetVolume(AudioChannel::Sound, 0.0f);
    Manager().PlaySound(hit_, 0.5f);
    Manager().PlayInterfaceSound(hit_);

    const auto shots = Recorder().OneShots("hit");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].channel, AudioChannel::Sound);
    // The shot was requested at 0.5, so this zero comes from the channel volume.
    EXPECT_FLOAT_EQ(shots[0].HeardVolume(), 0.0f);
    EXPECT_FLOAT_EQ(shots[1].HeardVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Recorder().ChannelVolume(AudioChannel::Music), 1.0f);
    EXPECT_EQ(Recorder().Music(), tune_);
}

TEST_F(SoundManagerTest, MissingClipIsLoggedAndIgnored) {
    LogCapture log;
    Log::SetStderrEnabled(false);
    Recorder().ClearCalls();
    Manager().PlayMusic(nullptr);
    Manager().PlaySound(nullptr);
    Manager().PlayInterfaceSound(nullptr, 0.5f);
    Log::SetStderrEnabled(true);
    // Null clips must be stopped in the manager; none of the three calls may reach the backend.
    EXPECT_TRUE(Recorder().Calls().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "One-shot on the interface channel without a clip; ignored"));
}

}  // namespace
}  // namespace platform
