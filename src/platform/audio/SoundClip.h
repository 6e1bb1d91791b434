#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound held in memory as signed 16-bit PCM, interleaved when stereo. Immutable once
// built, so players and caches share it by pointer; identity (not name) tells clips apart.
class SoundClip {
public:
    // Throws std::invalid_argument on a non-positive rate, a channel count other than 1
    // or 2, or a sample count that is not whole frames.
    SoundClip(std::string name, int sampleRate, int channelCount, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int ChannelCount() const { return channelCount_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channelCount_); }
    double DurationSeconds() const;

private:
    std::string name_;
    int sampleRate_;
    int channelCount_;
    std::vector<int16_t> samples_;
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace platform
