#include "platform/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform {
namespace {

SoundClipPtr Clip(std::vector<int16_t> samples, int channels = 1, int rate = 100) {
    return std::make_shared<const SoundClip>("c", rate, channels, std::move(samples));
}

// A stream over frames held in a list: the mixer's streamed path with known frames.
class ListStream final : public SoundStream {
public:
    ListStream(std::vector<int16_t> samples, int channels, int rate)
        : samples_(std::move(samples)), channels_(channels), rate_(rate) {}
    int SampleRate() const override { return rate_; }
    int ChannelCount() const override { return channels_; }
    std::size_t FrameCount() const override {
        return samples_.size() / static_cast<size_t>(channels_);
    }
    void Read(std::size_t first, int16_t* out, std::size_t frames) const override {
        const auto c = static_cast<size_t>(channels_);
        for (std::size_t f = 0; f < frames; ++f) {
            for (std::size_t k = 0; k < c; ++k) {
                out[f * c + k] = samples_[((first + f) % FrameCount()) * c + k];
            }
        }
        ++reads;
    }
    std::size_t ResidentBytes() const override { return samples_.size() * 2; }

    mutable int reads = 0;

private:
    std::vector<int16_t> samples_;
    int channels_;
    int rate_;
};

SoundClipPtr StreamedClip(std::vector<int16_t> samples, int channels = 1, int rate = 100) {
    auto stream = std::make_shared<const ListStream>(std::move(samples), channels, rate);
    return std::make_shared<const SoundClip>(SoundClip::Streamed{}, "s", rate, channels,
                                             [stream] { return stream; });
}

std::vector<int16_t> Mixed(VoiceMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2, 123);
    mixer.Mix(out.data(), frames);
    return out;
}

// Left and right of each output frame, as one list.
using Frames = std::vector<int16_t>;

struct MixCase {
    const char* name;
    std::vector<int16_t> samples;
    int channels;
    int rate;  // of the clip; the mixer runs at 100 frames a second
    float gain;
    bool loop;
    size_t frames;
    Frames expected;
};

class VoiceMixerCaseTest : public ::testing::TestWithParam<MixCase> {};

// Held in memory or streamed, a clip writes the same frames.
TEST_P(VoiceMixerCaseTest, WritesTheClipAtItsGainAndRate) {
    const MixCase& c = GetParam();
    for (const bool streamed : {false, true}) {
        VoiceMixer mixer(100, 2);
        mixer.Play(1,
                   streamed ? StreamedClip(c.samples, c.channels, c.rate)
                            : Clip(c.samples, c.channels, c.rate),
                   c.gain, c.loop);
        EXPECT_EQ(Mixed(mixer, c.frames), c.expected) << (streamed ? "streamed" : "held");
        EXPECT_EQ(mixer.IsPlaying(1), c.loop) << "a one-shot that ran out is idle";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceMixerCaseTest,
    ::testing::Values(
        // Mono on both sides; silence after the clip's end, not what the buffer held.
        MixCase{"mono", {1000, -2000}, 1, 100, 1.0f, false, 3, {1000, 1000, -2000, -2000, 0, 0}},
        MixCase{"stereo", {1, 2, 3, 4}, 2, 100, 1.0f, false, 2, {1, 2, 3, 4}},
        MixCase{"gain", {1000, -1000}, 1, 100, 0.25f, false, 2, {250, 250, -250, -250}},
        // A clip at half the output rate is stepped through at half speed, in between
        // frames interpolated.
        MixCase{
            "half rate", {0, 1000}, 1, 50, 1.0f, false, 4, {0, 0, 500, 500, 1000, 1000, 500, 500}},
        MixCase{"double rate", {0, 1, 2, 3}, 1, 200, 1.0f, false, 3, {0, 0, 2, 2, 0, 0}},
        // Music loops round to its start.
        MixCase{
            "loop", {10, 20, 30}, 1, 100, 1.0f, true, 5, {10, 10, 20, 20, 30, 30, 10, 10, 20, 20}}),
    [](const ::testing::TestParamInfo<MixCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

// Clips far longer than the mixer's window on the stream, at rates that step through it
// unevenly, mixed in buffers of odd sizes: the streamed clip sounds exactly as the same
// frames held, over the loop point and to a one-shot's end.
TEST(VoiceMixerTest, AStreamedClipSoundsAsTheSameFramesHeld) {
    struct Case {
        int channels;
        int rate;  // the mixer runs at 100
        bool loop;
        size_t buffer;
    };
    const Case cases[] = {
        {2, 100, true, 333}, {1, 100, true, 1024}, {2, 37, true, 100},   {2, 230, true, 61},
        {1, 77, false, 97},  {2, 100, false, 1},   {2, 400, false, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.channels << " channels at " << c.rate << (c.loop ? " looping" : " once")
                     << " in buffers of " << c.buffer);
        std::vector<int16_t> samples(1000 * static_cast<size_t>(c.channels));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>((i * 7919) % 20011) - 10000;
        }
        VoiceMixer held(100, 1);
        VoiceMixer streamed(100, 1);
        held.Play(0, Clip(samples, c.channels, c.rate), 0.8f, c.loop);
        streamed.Play(0, StreamedClip(samples, c.channels, c.rate), 0.8f, c.loop);
        for (size_t done = 0; done < 3000; done += c.buffer) {
            ASSERT_EQ(Mixed(streamed, c.buffer), Mixed(held, c.buffer)) << "at frame " << done;
            ASSERT_EQ(streamed.IsPlaying(0), held.IsPlaying(0)) << "at frame " << done;
        }
    }
}

TEST(VoiceMixerTest, AStreamIsReadAFewTimesABufferNotFrameByFrame) {
    auto stream = std::make_shared<const ListStream>(std::vector<int16_t>(20000, 5), 2, 100);
    const auto clip = std::make_shared<const SoundClip>(SoundClip::Streamed{}, "s", 100, 2,
                                                        [stream] { return stream; });
    VoiceMixer mixer(100, 1);
    mixer.Play(0, clip, 1.0f, true);
    Mixed(mixer, 1024);
    EXPECT_GE(stream->reads, 4);
    EXPECT_LE(stream->reads, 8);
}

TEST(VoiceMixerTest, VoicesAddUpAndClipAtTheSampleRange) {
    VoiceMixer mixer(100, 3);
    mixer.Play(0, Clip({30000, -30000, 100}), 1.0f, false);
    mixer.Play(1, Clip({30000, -30000, 200}), 1.0f, false);
    EXPECT_EQ(Mixed(mixer, 3), (Frames{32767, 32767, -32768, -32768, 300, 300}));
}

TEST(VoiceMixerTest, GainChangesReachAVoiceAlreadyPlaying) {
    VoiceMixer mixer(100, 1);
    mixer.Play(0, Clip({1000, 1000, 1000, 1000}), 1.0f, false);
    EXPECT_EQ(Mixed(mixer, 1), (Frames{1000, 1000}));
    mixer.SetGain(0, 0.5f);
    EXPECT_EQ(Mixed(mixer, 1), (Frames{500, 500}));
    mixer.Stop(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_EQ(Mixed(mixer, 1), (Frames{0, 0}));
}

TEST(VoiceMixerTest, PicksAnIdleVoiceElseTheOldestOfTheRange) {
    VoiceMixer mixer(100, 4);
    const SoundClipPtr clip = Clip({1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(mixer.PickVoice(1, 3), 1);
    mixer.Play(1, clip, 1.0f, false);
    mixer.Play(3, clip, 1.0f, false);
    mixer.Play(2, clip, 1.0f, false);
    EXPECT_EQ(mixer.PickVoice(1, 3), 1) << "every voice busy: the one started first";
    mixer.Play(1, clip, 1.0f, false);
    EXPECT_EQ(mixer.PickVoice(1, 3), 3);
    mixer.Stop(2);
    EXPECT_EQ(mixer.PickVoice(1, 3), 2);
    // Voice 0 lies outside the range and is never picked.
    mixer.Play(0, clip, 1.0f, false);
    EXPECT_EQ(mixer.PickVoice(0, 1), 0);
}

TEST(VoiceMixerTest, RestartingAVoicePlaysTheNewClipFromItsStart) {
    VoiceMixer mixer(100, 1);
    mixer.Play(0, Clip({1, 2, 3}), 1.0f, false);
    Mixed(mixer, 2);
    mixer.Play(0, Clip({7, 8}), 1.0f, false);
    EXPECT_EQ(Mixed(mixer, 2), (Frames{7, 7, 8, 8}));
    // Out-of-range voices and empty clips are ignored.
    mixer.Play(5, Clip({1}), 1.0f, false);
    mixer.Play(0, nullptr, 1.0f, false);
    EXPECT_FALSE(mixer.IsPlaying(0));
}

}  // namespace
}  // namespace platform
