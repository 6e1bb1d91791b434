/*
 * Sums mono runs and whole buffers as floats in one interleaved array, then turns the result into
 * a 16-bit clip. Mix and MixBuffer leave the placing to ForEachSpan, which cuts a run into
 * contiguous stretches and wraps or drops what passes the end, so their own loops only add. The
 * sums are not clamped while mixing; ToClip measures the loudest one at the end and scales them
 * all by it.
 */
#include "platform/audio/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

SampleBuffer::SampleBuffer(int sampleRate, int channelCount, std::size_t frames, bool looping)
    : sampleRate_(sampleRate), channelCount_(channelCount), looping_(looping) {
    if (sampleRate_ <= 0 || (channelCount_ != 1 && channelCount_ != 2)) {
        throw std::invalid_argument("SampleBuffer: bad rate or channel count");
    }
    // The checks above must come first: a negative channel count cast to size_t would ask for a
    // huge allocation, and FrameCount() divides by the count.
    samples_.assign(frames * static_cast<size_t>(channelCount_), 0.0f);
}

// The modulo needs at least one frame, which ForEachSpan checks before calling. With 100 frames,
// frame 250 lands at 50 when looping; otherwise it becomes 100, which ends the caller's loop
// before it adds anything.
std::size_t SampleBuffer::Place(std::size_t frame) const {
    const std::size_t frames = FrameCount();
    if (looping_) {
        return frame % frames;
    }
    return std::min(frame, frames);
}

template <typename AddSpan>
void SampleBuffer::ForEachSpan(std::size_t startFrame, std::size_t count, AddSpan add) {
    const std::size_t frames = FrameCount();
    if (frames == 0 || count == 0) {
        return;
    }
    std::size_t f = Place(startFrame);
    std::size_t done = 0;
    // Contiguous runs, so the inner loops stay simple enough to vectorise.
    while (done < count && f < frames) {
        // A run of 50 from frame 80 of a 100-frame loop gives add(0, 80, 20), then add(20, 0, 30).
        const std::size_t n = std::min(count - done, frames - f);
        add(done, f, n);
        done += n;
        f += n;
        // Without looping, f stays at the end and the loop stops. A looping run longer than the
        // buffer goes round again, adding onto its own earlier frames.
        if (f == frames && looping_) {
            f = 0;
        }
    }
}

void SampleBuffer::Mix(const std::vector<float>& mono, std::size_t startFrame, float gain,
                       float pan) {
    const float* src = mono.data();
    float* dst = samples_.data();
    if (channelCount_ == 1) {
        ForEachSpan(startFrame, mono.size(), [&](std::size_t from, std::size_t to, std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) {
                dst[to + k] += src[from + k] * gain;
            }
        });
        return;
    }
    const PanGains gains = Pan(pan, gain);
    const float left = gains.left;
    const float right = gains.right;
    ForEachSpan(startFrame, mono.size(), [&](std::size_t from, std::size_t to, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            dst[(to + k) * 2] += src[from + k] * left;
            dst[(to + k) * 2 + 1] += src[from + k] * right;
        }
    });
}

void SampleBuffer::MixBuffer(const SampleBuffer& other, std::size_t offsetFrames, float gain) {
    if (other.channelCount_ != channelCount_) {
        throw std::invalid_argument("SampleBuffer: mixing buffers of different layouts");
    }
    const auto channels = static_cast<std::size_t>(channelCount_);
    const float* src = other.samples_.data();
    float* dst = samples_.data();
    ForEachSpan(offsetFrames, other.FrameCount(),
                [&](std::size_t from, std::size_t to, std::size_t n) {
                    // Offsets and n count frames, and both buffers interleave alike, so one loop
                    // covers all channels.
                    for (std::size_t k = 0; k < n * channels; ++k) {
                        dst[to * channels + k] += src[from * channels + k] * gain;
                    }
                });
}

float SampleBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

SampleBuffer::PanGains SampleBuffer::Pan(float pan, float gain) {
    // Constant-power pan: a sound moved off centre keeps its loudness.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    // The factor of root two makes the centre neutral: pan 0 gives an angle of pi/4 and both sides
    // get exactly `gain` (to rounding), while hard left gets about 1.414 times it and the right
    // side about 0.
    return {std::cos(angle) * gain * 1.41421356f, std::sin(angle) * gain * 1.41421356f};
}

// A peak of 0.5 over a loudest sample of 0.25 gives 65534, which takes that sample to 16383.5.
// Silence returns 0 rather than dividing by zero.
float SampleBuffer::PcmScale(float peak, float loudest) {
    return loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
}

int16_t SampleBuffer::ToPcm(float sample, float scale) {
    // Clamped before the cast, since converting an out-of-range float to int16_t is undefined. The
    // half added afterwards is cut off by truncation: 32767.5 still becomes 32767, and -2.5
    // becomes -3.
    const float v = std::clamp(sample * scale, -32768.0f, 32767.0f);
    // Round half away from zero without a libm call per sample.
    return static_cast<int16_t>(v + std::copysign(0.5f, v));
}

SoundClip SampleBuffer::ToClip(std::string name, float peak) const {
    const float scale = PcmScale(peak, Peak());
    std::vector<int16_t> pcm(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        pcm[i] = ToPcm(samples_[i], scale);
    }
    return SoundClip(std::move(name), sampleRate_, channelCount_, std::move(pcm));
}

}  // namespace platform
