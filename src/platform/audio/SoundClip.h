#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // A clip whose samples `make` synthesises when they are first asked for (once, from any
    // thread): a run that plays nothing aloud never pays for them. A sample count that is not
    // whole frames throws std::invalid_argument then.
    using Maker = std::function<std::vector<int16_t>()>;
    struct OnFirstUse {};
    SoundClip(OnFirstUse, std::string name, int sampleRate, int channelCount, Maker make);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int ChannelCount() const { return channelCount_; }
    const std::vector<int16_t>& Samples() const;
    std::size_t FrameCount() const { return Samples().size() / static_cast<size_t>(channelCount_); }
    // The samples are in memory (always, but for a clip made on first use that nothing has
    // asked yet).
    bool IsMade() const;
    double DurationSeconds() const;

private:
    std::string name_;
    int sampleRate_;
    int channelCount_;
    // Written once, under `pending_->once`, for a clip made on first use.
    mutable std::vector<int16_t> samples_;
    struct Pending {
        std::once_flag once;
        Maker make;
        bool made = false;
    };
    std::unique_ptr<Pending> pending_;
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace platform
