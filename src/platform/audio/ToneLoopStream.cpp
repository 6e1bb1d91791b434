#include "platform/audio/ToneLoopStream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/audio/PcmTone.h"
#include "platform/audio/SampleBuffer.h"

namespace platform {

ToneLoopStream::ToneLoopStream(int sampleRate, int channelCount, std::size_t frames,
                               std::vector<int16_t> tones, std::vector<Placement> placements,
                               float peak)
    : sampleRate_(sampleRate),
      channelCount_(channelCount),
      frames_(frames),
      tones_(std::move(tones)),
      placements_(std::move(placements)) {
    if (sampleRate_ <= 0 || (channelCount_ != 1 && channelCount_ != 2) || frames_ == 0) {
        throw std::invalid_argument("ToneLoopStream: bad rate, channel count or length");
    }
    for (Placement& p : placements_) {
        if (p.offset > tones_.size() || p.length > tones_.size() - p.offset) {
            throw std::invalid_argument("ToneLoopStream: a placement outside the tones");
        }
        // A start past the end lands where a looping buffer would put it.
        p.start %= frames_;
    }
    // The clip's scale comes from the loudest sample of the whole loop: one pass finds it.
    std::array<float, kChunkFrames * 2> mix{};
    float loudest = 0.0f;
    for (std::size_t first = 0; first < frames_; first += kChunkFrames) {
        const std::size_t count = std::min(kChunkFrames, frames_ - first);
        MixChunk(first, count, mix.data());
        for (std::size_t i = 0; i < count * static_cast<std::size_t>(channelCount_); ++i) {
            loudest = std::max(loudest, std::fabs(mix[i]));
        }
    }
    scale_ = SampleBuffer::PcmScale(peak, loudest);
}

std::size_t ToneLoopStream::ResidentBytes() const {
    return sizeof(*this) + tones_.capacity() * sizeof(int16_t) +
           placements_.capacity() * sizeof(Placement);
}

void ToneLoopStream::MixChunk(std::size_t first, std::size_t count, float* out) const {
    const auto channels = static_cast<std::size_t>(channelCount_);
    std::fill(out, out + count * channels, 0.0f);
    const std::size_t end = first + count;
    const int16_t* tones = tones_.data();
    for (const Placement& p : placements_) {
        // The tone covers p.start .. p.start + p.length on the loop unrolled; pass `lap` of
        // the chunk sits at first + lap * frames_. A tone longer than the loop comes round
        // more than once, each lap after the one before, as a looping buffer adds them.
        const std::size_t toneEnd = p.start + p.length;
        for (std::size_t lapStart = 0; lapStart + first < toneEnd; lapStart += frames_) {
            const std::size_t from = std::max(first + lapStart, p.start);
            const std::size_t to = std::min(end + lapStart, toneEnd);
            if (from >= to) {
                continue;
            }
            const int16_t* src = tones + p.offset + (from - p.start);
            float* dst = out + (from - first - lapStart) * channels;
            const std::size_t n = to - from;
            // The same sums as SampleBuffer::Mix of the decoded tone, term by term.
            if (channels == 1) {
                for (std::size_t k = 0; k < n; ++k) {
                    dst[k] += PcmTone::Decode(src[k], p.unit) * p.left;
                }
            } else {
                for (std::size_t k = 0; k < n; ++k) {
                    const float sample = PcmTone::Decode(src[k], p.unit);
                    dst[k * 2] += sample * p.left;
                    dst[k * 2 + 1] += sample * p.right;
                }
            }
        }
    }
}

void ToneLoopStream::Read(std::size_t firstFrame, int16_t* out, std::size_t frames) const {
    const auto channels = static_cast<std::size_t>(channelCount_);
    std::array<float, kChunkFrames * 2> mix;
    std::size_t first = firstFrame % frames_;
    while (frames > 0) {
        const std::size_t count = std::min({frames, kChunkFrames, frames_ - first});
        MixChunk(first, count, mix.data());
        for (std::size_t i = 0; i < count * channels; ++i) {
            out[i] = SampleBuffer::ToPcm(mix[i], scale_);
        }
        out += count * channels;
        frames -= count;
        first += count;
        if (first == frames_) {
            first = 0;
        }
    }
}

}  // namespace platform
