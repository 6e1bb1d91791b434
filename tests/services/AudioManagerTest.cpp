/*
 * Checks what the audio manager plays, how loud it is heard and when clips are synthesised, by
 * reading the backend that records calls in a headless run. The scene tests open a scene with the
 * manager, use its static controls and compare the recorded music starts, one-shots and channel
 * volumes. The audio output is a system of the engine, so its recording and its tune outlast a
 * single scene. The last test needs no manager: it compares a library prepared ahead with one
 * built directly.
 */
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include "framework/StoreFixture.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessDriver.h"
#include "player/SettingData.h"
#include "services/AudioOutput.h"

namespace {

using platform::AudioChannel;

class AudioManagerTest : public StoreFixture {
protected:
    // A scene with the audio manager as the game scene has it, started.
    void OpenScene() {
        // The step at the end lets the manager start, so a setting that should shape the start has
        // to be made before this call.
        driver.engine().CreateScene("game");
        driver.engine().CreateObject("Audio").AddComponent<AudioManager>().UseLibraryClips();
        driver.Step();
    }
    // Usable only while the output has a recording backend, as it has under the headless driver.
    platform::RecordingAudioBackend& Recording() {
        return *driver.engine().System<AudioOutput>().Recording();
    }
    platform::HeadlessDriver driver;
};

TEST_F(AudioManagerTest, MusicOffStartsTheTuneSilentAndTurningItOnDoesNotRestartIt) {
    // Set before the scene opens, so the manager starts with the music already off.
    SettingData::MusicEnable(false);
    OpenScene();
    EXPECT_EQ(Recording().MusicStartCount(), 1u);
    ASSERT_TRUE(Recording().Music());
    EXPECT_EQ(Recording().Music()->Name(), "music_main");
    EXPECT_EQ(Recording().ChannelVolume(AudioChannel::Music), 0.0f);
    // The volume goes from 0 to 1 while the start count stays at 1: the tune was running silently
    // and is only made audible.
    AudioManager::SetMusic(true);
    EXPECT_EQ(Recording().ChannelVolume(AudioChannel::Music), 1.0f);
    EXPECT_EQ(Recording().MusicStartCount(), 1u);
}

// Headless nothing is heard: starting the tune and playing sounds synthesises no clip.
TEST_F(AudioManagerTest, MusicAndSoundsPlayedUnheardSynthesiseNothing) {
    OpenScene();
    AudioManager::PlayClick();
    AudioManager::PlaySound(AudioManager::I()->GetRandomHitSound(), 0.5f);
    ASSERT_TRUE(Recording().Music());
    // Goes through the whole library, so the tune, the click and the hit sound just played are
    // covered along with the clips nobody asked for.
    for (const platform::SoundClipPtr& clip :
         driver.engine().System<AudioOutput>().Library().Clips()) {
        EXPECT_FALSE(clip->IsMade()) << clip->Name();
        EXPECT_EQ(clip->ResidentBytes(), 0u) << clip->Name();
    }
}

TEST_F(AudioManagerTest, SoundOffSilencesEffectsAndClicksButNotTheMusic) {
    OpenScene();
    AudioManager::SetSound(false);
    AudioManager::PlayClick();
    AudioManager::PlaySound(AudioManager::I()->GetRandomHitSound(), 0.5f);
    std::vector<platform::RecordingAudioBackend::Call> clicks = Recording().OneShots("click");
    ASSERT_EQ(clicks.size(), 1u);
    // A muted sound is still recorded. Its own volume stays 1 while its channel stands at 0, so
    // the heard volume is 0.
    EXPECT_EQ(clicks[0].volume, 1.0f) << "the click itself plays at full volume";
    EXPECT_EQ(clicks[0].HeardVolume(), 0.0f);
    EXPECT_EQ(Recording().ChannelVolume(AudioChannel::Interface), 0.0f);
    EXPECT_EQ(Recording().ChannelVolume(AudioChannel::Music), 1.0f);
    AudioManager::SetSound(true);
    AudioManager::PlayClick();
    // The silent click is still in the record, so the newest entry is the one to look at.
    EXPECT_EQ(Recording().OneShots("click").back().HeardVolume(), 1.0f);
}

TEST_F(AudioManagerTest, EnteringTheSceneAgainKeepsTheOneTune) {
    OpenScene();
    // A new scene on the same engine: its manager finds the tune already playing, and the count
    // must stay at 1.
    driver.engine().CreateScene("game again");
    driver.engine().CreateObject("Audio").AddComponent<AudioManager>().UseLibraryClips();
    driver.Step();
    EXPECT_EQ(Recording().MusicStartCount(), 1u);
}

TEST_F(AudioManagerTest, RandomHitAndDeathSoundsComeFromTheirLists) {
    OpenScene();
    std::set<std::string> hits;
    // With even draws, the chance that 60 of them miss one of the three names is about 3 ×
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        hits.insert(AudioManager::I()->GetRandomHitSound()->Name());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(AudioManager::I()->GetRandomDieSound()->Name().rfind("death_", 0), 0u);
    }
    EXPECT_EQ(hits, (std::set<std::string>{"hit_0", "hit_1", "hit_2"}));
}

}  // namespace

namespace {

// The window build synthesises the clips on a worker while the window opens; the scene then
// takes exactly the clips a library built in place would hold, and asking again or preparing
// again neither rebuilds nor swaps them.
TEST(AudioOutputTest, APreparedLibraryHoldsTheSameClipsAsOneBuiltInPlace) {
    platform::HeadlessDriver driver;
    AudioOutput& output = driver.engine().System<AudioOutput>();
    output.PrepareLibrary();
    // The second call comes before the library has been taken, the one after the loop when it is
    // already in use; neither may change the result.
    output.PrepareLibrary();
    const platform::SoundLibrary& library = output.Library();
    const platform::SoundLibrary reference;
    ASSERT_EQ(library.Clips().size(), reference.Clips().size());
    for (size_t i = 0; i < library.Clips().size(); ++i) {
        // Compared by index, so the order of the clips has to agree as well as their names and
        // rendered samples.
        EXPECT_EQ(library.Clips()[i]->Name(), reference.Clips()[i]->Name());
        EXPECT_EQ(library.Clips()[i]->Render(), reference.Clips()[i]->Render());
    }
    output.PrepareLibrary();
    // Compares addresses: the library must be the same object, since an equal copy would leave
    // earlier references behind.
    EXPECT_EQ(&output.Library(), &library);
    EXPECT_EQ(output.Library().Get("music_main"), library.Get("music_main"));
}

}  // namespace
