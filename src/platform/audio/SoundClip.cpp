/*
 * Checks a clip's layout and hands out its PCM or stream, making either on the first request if
 * the clip was built with a maker. The two deferred constructors delegate to the plain one with no
 * samples, then attach a Pending; a null pending_ means the clip was complete from the start.
 * Samples and Stream go through MakeOnce, and so does FrameCount, so even asking for a length can
 * run the maker. IsMade and ResidentBytes only look.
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
        throw std::invalid_argument("sound clip '" + name_ + "': sample rate must be positive");
    }
    if (channelCount_ != 1 && channelCount_ != 2) {
        throw std::invalid_argument("sound clip '" + name_ + "': 1 or 2 channels");
    }
    if (samples_.size() % static_cast<size_t>(channelCount_) != 0) {
        throw std::invalid_argument("sound clip '" + name_ + "': samples are not whole frames");
    }
}

// A bad rate or channel count still throws here, at construction; the empty vector passes the
// whole-frames check, so MakeOnce repeats that check on the real samples.
SoundClip::SoundClip(OnFirstUse, std::string name, int sampleRate, int channelCount, Maker make)
    : SoundClip(std::move(name), sampleRate, channelCount, std::vector<int16_t>{}) {
    pending_ = std::make_unique<Pending>();
    pending_->make = std::move(make);
}

SoundClip::SoundClip(Streamed, std::string name, int sampleRate, int channelCount, StreamMaker make)
    : SoundClip(std::move(name), sampleRate, channelCount, std::vector<int16_t>{}) {
    streamed_ = true;
    pending_ = std::make_unique<Pending>();
    pending_->makeStream = std::move(make);
}

void SoundClip::MakeOnce() const {
    if (!pending_) {
        return;
    }
    // Threads that arrive while the maker runs wait for it to finish. If it throws, the flag stays
    // unset, so the exception reaches this caller and the next request runs the maker again.
    std::call_once(pending_->once, [this] {
        if (streamed_) {
            std::shared_ptr<const SoundStream> made = pending_->makeStream();
            // Compared before it is stored, so a rejected stream never reaches stream_.
            if (!made || made->SampleRate() != sampleRate_ ||
                made->ChannelCount() != channelCount_) {
                throw std::invalid_argument("sound clip '" + name_ +
                                            "': the stream is not of the clip's layout");
            }
            stream_ = std::move(made);
        } else {
            std::vector<int16_t> made = pending_->make();
            if (made.size() % static_cast<size_t>(channelCount_) != 0) {
                throw std::invalid_argument("sound clip '" + name_ +
                                            "': samples are not whole frames");
            }
            samples_ = std::move(made);
        }
        // Set last: a thread that reads true in IsMade() can then read samples_ or stream_ without
        // going through call_once.
        pending_->made = true;
    });
}

const std::vector<int16_t>& SoundClip::Samples() const {
    if (streamed_) {
        throw std::logic_error("sound clip '" + name_ + "' is streamed: it holds no samples");
    }
    MakeOnce();
    return samples_;
}

// The clip keeps ownership, so the pointer is good only while the clip lives.
const SoundStream* SoundClip::Stream() const {
    if (!streamed_) {
        return nullptr;
    }
    MakeOnce();
    return stream_.get();
}

std::size_t SoundClip::FrameCount() const {
    if (streamed_) {
        return Stream()->FrameCount();
    }
    return Samples().size() / static_cast<size_t>(channelCount_);
}

std::vector<int16_t> SoundClip::Render() const {
    if (!streamed_) {
        return Samples();
    }
    const SoundStream* stream = Stream();
    // The vector is sized in samples but Read counts frames: 100 stereo frames need 200 values.
    std::vector<int16_t> pcm(stream->FrameCount() * static_cast<size_t>(channelCount_));
    stream->Read(0, pcm.data(), stream->FrameCount());
    return pcm;
}

void SoundClip::Make() const {
    MakeOnce();
}

bool SoundClip::IsMade() const {
    return !pending_ || pending_->made;
}

std::size_t SoundClip::ResidentBytes() const {
    // Returning here keeps a memory query from starting synthesis, and guarantees that stream_ is
    // set when it is read below.
    if (!IsMade()) {
        return 0;
    }
    if (streamed_) {
        return stream_->ResidentBytes();
    }
    // Capacity rather than size, since spare room in the vector is memory held too.
    return samples_.capacity() * sizeof(int16_t);
}

// Counts frames, not samples: 88200 stereo samples at 44100 Hz last one second. On a deferred clip
// this runs the maker.
double SoundClip::DurationSeconds() const {
    return static_cast<double>(FrameCount()) / sampleRate_;
}

}  // namespace platform
