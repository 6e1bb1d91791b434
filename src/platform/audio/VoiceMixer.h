#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform {

// Sums a fixed set of voices into interleaved signed 16-bit stereo at one output rate. Each
// voice plays a clip (mono clips on both sides; other rates stepped through with linear
// interpolation) at its own gain, once or looping; a streamed clip is read from its stream a
// little at a time and sounds exactly as the same frames held in memory would. No locking
// here: the audio device calls Mix from its thread under the device's lock, and changes are
// made under that same lock.
class VoiceMixer {
public:
    // Buffers up to this many frames are mixed without allocating.
    static constexpr size_t kReservedFrames = 4096;

    VoiceMixer(int outputRate, int voices);

    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    // Starts the clip on the voice from its beginning, cutting off what the voice played.
    void Play(int voice, SoundClipPtr clip, float gain, bool loop);
    void Stop(int voice);
    void StopAll();
    void SetGain(int voice, float gain);
    float Gain(int voice) const;
    bool IsPlaying(int voice) const;
    // Among voices [first, first + count): an idle one, else the one started longest ago.
    int PickVoice(int first, int count) const;

    // Writes `frames` stereo frames. Voices that reach the end of a one-shot clip go idle.
    void Mix(int16_t* out, size_t frames);

private:
    struct Voice {
        SoundClipPtr clip;
        const SoundStream* stream = nullptr;  // the clip's, when it is streamed
        double position = 0.0;                // in the clip's frames
        double step = 1.0;                    // clip frames per output frame
        float gain = 1.0f;
        bool loop = false;
        uint64_t started = 0;

        // Plays nothing from now on.
        void Idle() {
            clip.reset();
            stream = nullptr;
        }
    };

    // Mixes one voice until `frames` are done or a one-shot runs out; `source` gives a frame's
    // sample on one channel and the clip's frame after it (0 past a one-shot's end).
    template <typename Source>
    void MixVoice(Voice& v, size_t frames, Source&& source);
    void MixStream(Voice& v, size_t frames);

    int outputRate_;
    std::vector<Voice> voices_;
    std::vector<int32_t> sum_;
    uint64_t starts_ = 0;
};

}  // namespace platform
