/*
 * Checks the built-in sound set from synthesis to WAV export: loudness, length, channel layout,
 * on-demand creation, lookup by name and the files written to disk. The fixture tests read one
 * library created before the first of them and deleted after the last, reached only through a
 * const reference. Samples come into being when a clip is first asked for them, so a clip used by
 * one test is already made for the next. The looping music takes a different path from the short
 * effects: it is streamed, so its PCM is obtained by rendering it rather than by reading stored
 * samples.
 */
#include "platform/audio/SoundLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/audio/BackgroundTune.h"
#include "platform/audio/WavEncoder.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

struct Level {
    double rms;   // of full scale
    double peak;  // of full scale
};

// Needs at least one sample, since the sum is divided by the count and an empty vector would give
// NaN. Dividing by 32768 maps the lowest 16-bit value, -32768, to a peak of exactly 1.0, while
// 32767 stays just below it.
Level Measure(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    int peak = 0;
    for (int16_t s : samples) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return {std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0, peak / 32768.0};
}

// Synthesis is the slow part under the sanitizers, so every test shares one library.
class SoundLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library_ = new SoundLibrary(); }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    static const SoundLibrary& Library() { return *library_; }

private:
    // Owned by the suite through the set-up and tear-down above. It is a pointer so that
    // construction waits until the suite runs instead of happening at program start.
    static inline SoundLibrary* library_ = nullptr;
};

TEST_F(SoundLibraryTest, EveryClipIsAudibleUnclippedAndOfSensibleLength) {
    struct Case {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {
        {"click", 0.02, 0.15}, {"hit_0", 0.08, 0.5},   {"hit_1", 0.08, 0.5},  {"hit_2", 0.08, 0.5},
        {"death_0", 0.4, 1.5}, {"death_1", 0.4, 1.5},  {"win", 1.0, 3.0},     {"lose", 1.0, 3.0},
        {"coin", 0.1, 0.5},    {"level_up", 0.5, 2.0}, {"attack", 0.15, 0.6}, {"skill", 0.3, 1.2},
        {"impact", 0.1, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundClipPtr clip = Library().Get(c.name);
        // Stops the whole test on a missing clip, because the lines below dereference it.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->ChannelCount(), 1);
        EXPECT_EQ(clip->SampleRate(), SoundLibrary::kSampleRate);
        EXPECT_GE(clip->DurationSeconds(), c.minSeconds);
        EXPECT_LE(clip->DurationSeconds(), c.maxSeconds);
        const Level level = Measure(clip->Samples());
        EXPECT_GT(level.peak, 0.5);
        EXPECT_LT(level.peak, 0.9);  // headroom for several sounds at once
        EXPECT_GT(level.rms, 0.03);  // about -30 dBFS: clearly heard
        // Every clip starts and ends quietly, so a voice never clicks on or off.
        EXPECT_LT(std::abs(clip->Samples().front()), 3000);
        EXPECT_EQ(clip->Samples().back(), 0);
    }
    // The extra one is music_main, which is stereo and has its own test, so a clip added to the
    // library without a row above fails here.
    EXPECT_EQ(Library().Clips().size(), std::size(cases) + 1);
}

TEST_F(SoundLibraryTest, ClipsAreMadeOnFirstUseAsTheyWouldBeAhead) {
    // A run that plays nothing aloud builds the library without synthesising; a clip asked
    // for its samples is made then, alone, and sounds exactly as one made ahead.
    SoundLibrary lazy;
    ASSERT_EQ(lazy.Clips().size(), Library().Clips().size());
    for (size_t i = 0; i < lazy.Clips().size(); ++i) {
        EXPECT_EQ(lazy.Clips()[i]->Name(), Library().Clips()[i]->Name());
        // Reading the name just before must not trigger synthesis, or this would fail.
        EXPECT_FALSE(lazy.Clips()[i]->IsMade());
    }
    const SoundClipPtr click = lazy.Get("click");
    // The two libraries synthesise their clicks separately, so equality also demands that
    // synthesis is repeatable.
    EXPECT_EQ(click->Samples(), Library().Get("click")->Samples());
    EXPECT_TRUE(click->IsMade());
    // Making the click must leave the other clips untouched.
    EXPECT_FALSE(lazy.Get("win")->IsMade());
    lazy.MakeAll();
    for (size_t i = 0; i < lazy.Clips().size(); ++i) {
        EXPECT_TRUE(lazy.Clips()[i]->IsMade());
        EXPECT_EQ(lazy.Clips()[i]->FrameCount(), Library().Clips()[i]->FrameCount());
    }
}

TEST(SoundClipTest, AClipMadeOnFirstUseMakesItsSamplesOnceAndChecksThem) {
    int made = 0;
    // The counter is captured by reference so the test sees each run of the generator.
    const SoundClip clip(SoundClip::OnFirstUse{}, "tone", 8000, 2, [&made] {
        ++made;
        return std::vector<int16_t>{1, 2, 3, 4};
    });
    EXPECT_EQ(made, 0);
    // Four interleaved samples over two channels make two frames. Asking for the frame count and
    // then the samples must run the generator once in total.
    EXPECT_EQ(clip.FrameCount(), 2u);
    EXPECT_EQ(clip.Samples().size(), 4u);
    EXPECT_EQ(made, 1);
    // Three samples cannot be split over two channels. Construction has to succeed, as the
    // generator has not run yet; the error appears on the first request for samples.
    const SoundClip odd(SoundClip::OnFirstUse{}, "odd", 8000, 2, [] {
        return std::vector<int16_t>{1, 2, 3};
    });
    EXPECT_THROW(odd.Samples(), std::invalid_argument);
}

TEST_F(SoundLibraryTest, MusicIsAWholeStereoLoopOfBars) {
    const SoundClipPtr music = Library().Get("music_main");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ChannelCount(), 2);
    EXPECT_EQ(music->FrameCount(), static_cast<size_t>(std::lround(BackgroundTune::LoopSeconds() *
                                                                   SoundLibrary::kSampleRate)));
    EXPECT_GE(music->DurationSeconds(), 16.0);
    // Render gives the loop as PCM here because Samples throws for a streamed clip, as checked at
    // the end.
    const std::vector<int16_t> samples = music->Render();
    const Level level = Measure(samples);
    EXPECT_LT(level.peak, 0.8);
    EXPECT_GT(level.rms, 0.08);
    // Stereo in earnest: the two sides differ.
    size_t differing = 0;
    for (size_t f = 0; f < music->FrameCount(); ++f) {
        // Samples are interleaved, so frame f has its two channels at 2f and 2f + 1; frame 3 is at
        // 6 and 7.
        differing += samples[2 * f] != samples[2 * f + 1] ? 1 : 0;
    }
    EXPECT_GT(differing, music->FrameCount() / 2);
    // Played from its stream, which keeps its tones rather than the loop's PCM.
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_THROW(music->Samples(), std::logic_error);
}

TEST_F(SoundLibraryTest, VariantsSoundDifferent) {
    for (auto [a, b] :
         {std::pair{"hit_0", "hit_1"}, std::pair{"hit_1", "hit_2"}, std::pair{"hit_0", "hit_2"},
          std::pair{"death_0", "death_1"}, std::pair{"attack", "skill"}}) {
        EXPECT_NE(Library().Get(a)->Samples(), Library().Get(b)->Samples()) << a << " " << b;
    }
}

TEST_F(SoundLibraryTest, UnknownNameGivesNullAndAWarning) {
    LogCapture log;
    Log::SetStderrEnabled(false);
    // One past the last hit variant, hit_2. The capture is already in place, so the warning is
    // recorded while stderr stays quiet.
    const SoundClipPtr clip = Library().Get("hit_3");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown sound clip 'hit_3'"));
}

TEST_F(SoundLibraryTest, ExportWritesEveryClipAsReadableWav) {
    // A folder of this process's own: test runs of other build trees share the temp folder.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("sound_export_" + std::to_string(getpid())) / "clips";
    // Removing the parent clears leftovers and means the export has to create both folder levels
    // itself.
    std::filesystem::remove_all(dir.parent_path());
    ASSERT_TRUE(Library().ExportWav(dir));
    for (const SoundClipPtr& clip : Library().Clips()) {
        SCOPED_TRACE(clip->Name());
        const auto file = dir / (clip->Name() + ".wav");
        SDL_AudioSpec loaded{};
        Uint8* pcm = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &loaded, &pcm, &length), nullptr) << SDL_GetError();
        // Only the format and byte length are checked, so the buffer can go at once, before a
        // later check could leave it behind.
        SDL_FreeWAV(pcm);
        EXPECT_EQ(loaded.channels, clip->ChannelCount());
        // Two bytes per 16-bit sample: 100 stereo frames would be 400 bytes.
        EXPECT_EQ(length, clip->FrameCount() * static_cast<size_t>(clip->ChannelCount()) * 2);
    }
    // The streamed music is written exactly as the loop rendered whole.
    std::ifstream file(dir / "music_main.wav", std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file),
                                       std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, WavEncoder::Encode(BackgroundTune::Render(SoundLibrary::kSampleRate)));
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(SoundLibraryTest, ExportReportsAFolderItCannotCreate) {
    const auto blocker = std::filesystem::path(::testing::TempDir()) / "sound_export_blocker";
    // The temporary stream closes at the end of this statement, so a regular file exists before
    // the export tries to make a folder beneath it.
    std::ofstream(blocker) << "a file where the folder should go";
    LogCapture log;
    Log::SetStderrEnabled(false);
    const bool exported = Library().ExportWav(blocker / "clips");
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(exported);
    // Exactly one error: a failed folder must not be followed by another for each clip.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count("Could not create sound folder"), 1u);
    std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace platform
