#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/SoundStream.h"

namespace platform {

// A sound held in memory as signed 16-bit PCM, interleaved when stereo, or streamed: its
// frames worked out by a SoundStream as they are played, so the whole of it is never held.
// Immutable once built, so players and caches share it by pointer; identity (not name) tells
// clips apart.
class SoundClip {
public:
    // Throws std::invalid_argument on a non-positive rate, a channel count other than 1
    // or 2, or a sample count that is not whole frames.
    SoundClip(std::string name, int sampleRate, int channelCount, std::vector<int16_t> samples);
    // A clip whose samples `make` synthesises when they are first asked for (once, from any
    // thread): a run that plays nothing aloud never pays for them. A sample count that is not
    // whole frames throws std::invalid_argument then.
    using Maker = std::function<std::vector<int16_t>()>;
    struct OnFirstUse {};
    SoundClip(OnFirstUse, std::string name, int sampleRate, int channelCount, Maker make);
    // A streamed clip whose stream `make` builds when it is first asked for (once, from any
    // thread). A stream of another rate or channel count throws std::invalid_argument then.
    using StreamMaker = std::function<std::shared_ptr<const SoundStream>()>;
    struct Streamed {};
    SoundClip(Streamed, std::string name, int sampleRate, int channelCount, StreamMaker make);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int ChannelCount() const { return channelCount_; }
    // The PCM of a held clip. A streamed clip holds none: throws std::logic_error.
    const std::vector<int16_t>& Samples() const;
    bool IsStreamed() const { return streamed_; }
    // The stream of a streamed clip, else null.
    const SoundStream* Stream() const;
    std::size_t FrameCount() const;
    // Every frame once, as a copy: for a streamed clip read from the stream (exports, tests).
    std::vector<int16_t> Render() const;
    // Makes the samples or the stream now, if not made yet.
    void Make() const;
    // The samples or the stream are in memory (always, but for a clip made on first use that
    // nothing has asked yet).
    bool IsMade() const;
    // What the clip keeps in memory now, in bytes: its PCM, or what its stream keeps.
    std::size_t ResidentBytes() const;
    double DurationSeconds() const;

private:
    void MakeOnce() const;

    std::string name_;
    int sampleRate_;
    int channelCount_;
    bool streamed_ = false;
    // Written once, under `pending_->once`, for a clip made on first use.
    mutable std::vector<int16_t> samples_;
    mutable std::shared_ptr<const SoundStream> stream_;
    struct Pending {
        std::once_flag once;
        Maker make;
        StreamMaker makeStream;
        std::atomic<bool> made{false};
    };
    std::unique_ptr<Pending> pending_;
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace platform
