/*
 * Takes ownership of PCM samples and checks their layout once, at construction, so the frame and
 * duration arithmetic can divide without checks.
 */
#include "platform/audio/SoundClip.h"

#include <stdexcept>

namespace platform {

SoundClip::SoundClip(std::string name, int sampleRate, int channelCount,
                     std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channelCount_(channelCount),
      samples_(std::move(samples)) {
    if (sampleRate_ <= 0) {
        // The message reads name_ because the name parameter has already been moved from.
        throw std::invalid_argument("sound clip '" + name_ + "': sample rate must be positive");
    }
    if (channelCount_ != 1 && channelCount_ != 2) {
        throw std::invalid_argument("sound clip '" + name_ + "': 1 or 2 channels");
    }
    // Comes after the channel check, which rules out a zero divisor here.
    if (samples_.size() % static_cast<size_t>(channelCount_) != 0) {
        throw std::invalid_argument("sound clip '" + name_ + "': samples are not whole frames");
    }
}

double SoundClip::DurationSeconds() const {
    return static_cast<double>(FrameCount()) / sampleRate_;
}

}  // namespace platform
