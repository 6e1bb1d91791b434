/*
 * Mixes voices by stepping a fractional position through each clip and adding interpolated samples
 * to a shared 32-bit sum, which is clamped to 16 bits once all voices are in. Mix clears the sum
 * and gives MixVoice a sample source for each busy voice: the clip's own samples, or a small
 * window that MixStream refills from the stream. A voice counts as playing exactly while it holds
 * a clip, so going idle means letting the clip go.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {
namespace {

bool Valid(int voice, size_t count) {
    return voice >= 0 && static_cast<size_t>(voice) < count;
}

}  // namespace

// Clamping the rate to at least 1 keeps the division in Play defined, and a negative voice count
// gives a mixer without voices.
VoiceMixer::VoiceMixer(int outputRate, int voices)
    : outputRate_(std::max(outputRate, 1)), voices_(static_cast<size_t>(std::max(voices, 0))) {
    // Room for a device's buffer up front, so the audio thread does not allocate for it.
    sum_.reserve(kReservedFrames * 2);
}

void VoiceMixer::Play(int voice, SoundClipPtr clip, float gain, bool loop) {
    // An unusable clip silences the voice instead of leaving the old sound on. Turning away empty
    // clips also keeps the `FrameCount() - 1` in the mixing code from wrapping around.
    if (!Valid(voice, voices_.size()) || !clip || clip->FrameCount() == 0) {
        Stop(voice);
        return;
    }
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.stream = clip->Stream();
    // A 22050 Hz clip on a 44100 Hz output advances 0.5 clip frames per output frame. Read before
    // the clip is moved from below.
    v.step = static_cast<double>(clip->SampleRate()) / outputRate_;
    v.clip = std::move(clip);
    v.position = 0.0;
    v.gain = gain;
    v.loop = loop;
    v.started = ++starts_;
}

void VoiceMixer::Stop(int voice) {
    if (Valid(voice, voices_.size())) {
        voices_[static_cast<size_t>(voice)].Idle();
    }
}

void VoiceMixer::StopAll() {
    for (Voice& v : voices_) {
        v.Idle();
    }
}

void VoiceMixer::SetGain(int voice, float gain) {
    if (Valid(voice, voices_.size())) {
        voices_[static_cast<size_t>(voice)].gain = gain;
    }
}

float VoiceMixer::Gain(int voice) const {
    return Valid(voice, voices_.size()) ? voices_[static_cast<size_t>(voice)].gain : 0.0f;
}

bool VoiceMixer::IsPlaying(int voice) const {
    return Valid(voice, voices_.size()) && voices_[static_cast<size_t>(voice)].clip != nullptr;
}

int VoiceMixer::PickVoice(int first, int count) const {
    // Start numbers only grow, so the smallest belongs to the oldest sound. The result stays -1
    // when the range holds no valid voice.
    int oldest = -1;
    for (int voice = first; voice < first + count; ++voice) {
        if (!Valid(voice, voices_.size())) {
            continue;
        }
        if (!IsPlaying(voice)) {
            return voice;
        }
        if (oldest < 0 || voices_[static_cast<size_t>(voice)].started <
                              voices_[static_cast<size_t>(oldest)].started) {
            oldest = voice;
        }
    }
    return oldest;
}

template <typename Source>
void VoiceMixer::MixVoice(Voice& v, size_t frames, Source&& source) {
    const auto length = static_cast<double>(v.clip->FrameCount());
    const auto last = static_cast<size_t>(length) - 1;
    for (size_t f = 0; f < frames; ++f) {
        if (v.position >= length) {
            if (!v.loop) {
                // This may release the last hold on the clip that `source` reads from, so mixing
                // has to end right here.
                v.Idle();
                return;
            }
            // The remainder keeps the fraction, so loops do not drift, and copes with steps longer
            // than the clip: length 3 and position 8 give 2.
            v.position = std::fmod(v.position, length);
        }
        const auto at = static_cast<size_t>(v.position);
        const float t = static_cast<float>(v.position - static_cast<double>(at));
        // The frame after the clip's last is its first when looping, else silence.
        const bool nextInClip = at < last || v.loop;
        for (int side = 0; side < 2; ++side) {
            const auto [a, b] = source(at, nextInClip, side);
            // With a = 100, b = 200, t = 0.25 and gain 0.5 this adds lround(62.5) = 63.
            sum_[f * 2 + static_cast<size_t>(side)] +=
                static_cast<int32_t>(std::lround((a + (b - a) * t) * v.gain));
        }
        v.position += v.step;
    }
    // A one-shot that just ran out is idle now, not at the next buffer.
    if (v.clip && !v.loop && v.position >= length) {
        v.Idle();
    }
}

void VoiceMixer::MixStream(Voice& v, size_t frames) {
    const SoundStream& stream = *v.stream;
    const auto channels = static_cast<size_t>(stream.ChannelCount());
    // A window of the stream on this thread's stack: frames [first, first + kWindow) of the
    // pass unrolled, so the frame after the last is the first again, as a loop plays it.
    constexpr size_t kWindow = 256;
    std::array<int16_t, kWindow * 2> window;
    size_t first = 0;
    size_t held = 0;
    MixVoice(v, frames, [&](size_t at, bool nextInClip, int side) {
        // Nothing is held at first, so the first call reads. Later reads come when `at + 1` leaves
        // the window or a loop jumps back before it; the second side of a frame finds its samples
        // already there.
        if (at < first || at + 1 >= first + held) {
            // What the rest of this buffer can use, and a frame more for the interpolation.
            const auto wanted =
                static_cast<size_t>(std::ceil(static_cast<double>(frames) * v.step)) + 2;
            held = std::min(kWindow, wanted);
            first = at;
            stream.Read(first, window.data(), held);
        }
        const size_t c = channels == 2 ? static_cast<size_t>(side) : 0;
        const float a = window[(at - first) * channels + c];
        const float b = nextInClip ? window[(at + 1 - first) * channels + c] : 0.0f;
        return std::pair{a, b};
    });
}

void VoiceMixer::Mix(int16_t* out, size_t frames) {
    sum_.assign(frames * 2, 0);
    for (Voice& v : voices_) {
        if (!v.clip) {
            continue;
        }
        if (v.stream) {
            MixStream(v, frames);
            continue;
        }
        const std::vector<int16_t>& samples = v.clip->Samples();
        const auto channels = static_cast<size_t>(v.clip->ChannelCount());
        const size_t last = v.clip->FrameCount() - 1;
        MixVoice(v, frames, [&](size_t at, bool nextInClip, int side) {
            const size_t c = channels == 2 ? static_cast<size_t>(side) : 0;
            const size_t next = at < last ? at + 1 : 0;
            const float a = samples[at * channels + c];
            const float b = nextInClip ? samples[next * channels + c] : 0.0f;
            return std::pair{a, b};
        });
    }
    // Clamping only the finished sum lets voices cancel out: 30000 + 30000 - 30000 stays 30000
    // instead of being cut at 32767 on the way.
    for (size_t i = 0; i < frames * 2; ++i) {
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
    }
}

}  // namespace platform
