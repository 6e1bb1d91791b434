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
        throw std::invalid_argument("sound clip '" + name_ + "': sample rate must be positive");
    }
    if (channelCount_ != 1 && channelCount_ != 2) {
        throw std::invalid_argument("sound clip '" + name_ + "': 1 or 2 channels");
    }
    if (samples_.size() % static_cast<size_t>(channelCount_) != 0) {
        throw std::invalid_argument("sound clip '" + name_ + "': samples are not whole frames");
    }
}

SoundClip::SoundClip(OnFirstUse, std::string name, int sampleRate, int channelCount, Maker make)
    : SoundClip(std::move(name), sampleRate, channelCount, std::vector<int16_t>{}) {
    pending_ = std::make_unique<Pending>();
    pending_->make = std::move(make);
}

const std::vector<int16_t>& SoundClip::Samples() const {
    if (pending_) {
        std::call_once(pending_->once, [this] {
            std::vector<int16_t> made = pending_->make();
            if (made.size() % static_cast<size_t>(channelCount_) != 0) {
                throw std::invalid_argument("sound clip '" + name_ +
                                            "': samples are not whole frames");
            }
            samples_ = std::move(made);
            pending_->made = true;
        });
    }
    return samples_;
}

bool SoundClip::IsMade() const {
    return !pending_ || pending_->made;
}

double SoundClip::DurationSeconds() const {
    return static_cast<double>(FrameCount()) / sampleRate_;
}

}  // namespace platform
