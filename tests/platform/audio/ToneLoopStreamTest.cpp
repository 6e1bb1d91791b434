#include "platform/audio/ToneLoopStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/BackgroundTune.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/ToneSequence.h"

namespace platform {
namespace {

// The first frame at which `got` (read from `start` on) differs from the looping `loop`, or
// -1; a frame index says more than a megabyte of mismatching samples.
long FirstDifference(const std::vector<int16_t>& loop, int channels, std::size_t start,
                     const std::vector<int16_t>& got) {
    const auto c = static_cast<std::size_t>(channels);
    const std::size_t frames = loop.size() / c;
    for (std::size_t f = 0; f < got.size() / c; ++f) {
        const std::size_t at = (start + f) % frames;
        for (std::size_t k = 0; k < c; ++k) {
            if (got[f * c + k] != loop[at * c + k]) {
                return static_cast<long>(f);
            }
        }
    }
    return -1;
}

// The game's tune: rendered whole once (the reference) and streamed.
class TuneStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rendered_ = new SoundClip(BackgroundTune::Render(SoundLibrary::kSampleRate));
        stream_ = new std::shared_ptr<const ToneLoopStream>(
            BackgroundTune::Stream(SoundLibrary::kSampleRate));
    }
    static void TearDownTestSuite() {
        delete rendered_;
        delete stream_;
        rendered_ = nullptr;
        stream_ = nullptr;
    }
    static const SoundClip& Rendered() { return *rendered_; }
    static const ToneLoopStream& Stream() { return **stream_; }

private:
    static inline SoundClip* rendered_ = nullptr;
    static inline std::shared_ptr<const ToneLoopStream>* stream_ = nullptr;
};

TEST_F(TuneStreamTest, ReadsTheRenderedLoopFrameForFrameInReadsOfAnySize) {
    const std::size_t loop = Rendered().FrameCount();
    ASSERT_EQ(Stream().FrameCount(), loop);
    ASSERT_EQ(Stream().ChannelCount(), 2);
    ASSERT_EQ(Stream().SampleRate(), Rendered().SampleRate());
    struct Case {
        const char* name;
        std::size_t start;
        std::size_t size;   // frames per read
        std::size_t reads;  // one after the other
    };
    const Case cases[] = {
        {"single frames from the start", 0, 1, 600},
        {"single frames over the loop point", loop - 300, 1, 600},
        {"odd sizes over the loop point", loop - 1001, 7, 300},
        {"device buffers straddling the loop point", loop - 333, 1024, 3},
        {"a prime size from mid-loop", 123457, 4099, 5},
        {"a size that is not a chunk's", 5000, 257, 9},
        {"the whole loop in one call", 0, loop, 1},
        {"more than two loops in one call from mid-loop", loop / 3, 2 * loop + 5, 1},
        {"a start past the first pass", 3 * loop - 2, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> got;
        std::vector<int16_t> read(c.size * 2);
        for (std::size_t r = 0; r < c.reads; ++r) {
            Stream().Read(c.start + r * c.size, read.data(), c.size);
            got.insert(got.end(), read.begin(), read.end());
        }
        EXPECT_EQ(FirstDifference(Rendered().Samples(), 2, c.start, got), -1);
    }
}

// The tones as 16-bit samples: about a third of the loop's PCM (floats were two thirds).
TEST_F(TuneStreamTest, KeepsWellUnderTheRenderedLoop) {
    EXPECT_LT(Stream().ResidentBytes(), Rendered().ResidentBytes() * 4 / 10);
}

Tone Blip(float frequency, float gate, float gain, float pan) {
    Tone t;
    t.wave = Waveform::Saw;
    t.frequency = frequency;
    t.gate = gate;
    t.envelope = Adsr{0.002f, 0.01f, 0.6f, 0.01f};
    t.gain = gain;
    t.pan = pan;
    return t;
}

// Small scores at 1 kHz against a looping buffer made into a clip: the tails that come round,
// several times for a tone longer than the loop, a tone placed past the end, tones summed in
// their order, mono and stereo, silence.
TEST(ToneLoopStream, MatchesTheLoopingBufferItStandsIn) {
    constexpr int kRate = 1000;
    struct Case {
        const char* name;
        int channels;
        std::size_t frames;
        std::vector<std::pair<Tone, float>> tones;  // and where each starts, in seconds
    };
    const Case cases[] = {
        {"a tail that comes round", 2, 100, {{Blip(50, 0.03f, 0.5f, 0.3f), 0.08f}}},
        {"a tone longer than two loops",
         2,
         60,
         {{Blip(40, 0.15f, 0.4f, -0.5f), 0.01f}, {Blip(70, 0.02f, 0.3f, 0.2f), 0.05f}}},
        {"a tone placed past the end", 2, 80, {{Blip(30, 0.02f, 0.6f, 0.9f), 0.13f}}},
        {"overlapping tones of other gains and sides",
         2,
         120,
         {{Blip(55, 0.05f, 0.7f, -1.0f), 0.0f},
          {Blip(55, 0.05f, 0.2f, 1.0f), 0.003f},
          {Blip(90, 0.08f, 0.45f, 0.0f), 0.09f},
          {Blip(55, 0.05f, 0.1f, 0.4f), 0.1f}}},
        {"mono",
         1,
         90,
         {{Blip(45, 0.06f, 0.8f, 0.0f), 0.07f}, {Blip(80, 0.01f, 0.3f, 0.0f), 0.0f}}},
        {"silence", 2, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToneSequence score;
        for (const auto& [tone, at] : c.tones) {
            score.Add(tone, at);
        }
        const SoundClip clip = score.RenderLoop(kRate, c.channels, c.frames).ToClip("x", 0.7f);
        const auto stream = score.StreamLoop(kRate, c.channels, c.frames, 0.7f);
        ASSERT_EQ(stream->FrameCount(), c.frames);
        // Three passes in reads of 13 frames, which never line up with the loop.
        std::vector<int16_t> got;
        std::vector<int16_t> read(13 * static_cast<std::size_t>(c.channels));
        for (std::size_t at = 0; at < 3 * c.frames; at += 13) {
            stream->Read(at, read.data(), 13);
            got.insert(got.end(), read.begin(), read.end());
        }
        EXPECT_EQ(FirstDifference(clip.Samples(), c.channels, 0, got), -1);
        if (!c.tones.empty()) {
            EXPECT_NE(clip.Samples(), std::vector<int16_t>(clip.Samples().size(), 0));
        }
    }
}

TEST(ToneLoopStream, RefusesALoopOfNothingAndPlacementsOutsideItsTones) {
    ToneSequence score;
    score.Add(Blip(50, 0.02f, 0.5f, 0.0f), 0.0f);
    EXPECT_THROW(score.StreamLoop(1000, 2, 0, 0.7f), std::invalid_argument);
    EXPECT_THROW(
        ToneLoopStream(1000, 2, 10, std::vector<int16_t>(5), {{3, 3, 0, 1.0f, 1.0f, 1.0f}}, 0.7f),
        std::invalid_argument);
    EXPECT_THROW(ToneLoopStream(1000, 3, 10, {}, {}, 0.7f), std::invalid_argument);
}

}  // namespace
}  // namespace platform
