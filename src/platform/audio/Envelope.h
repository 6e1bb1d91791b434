#pragma once

namespace platform {

// Attack, decay, sustain, release. Times in seconds; decay and release fall exponentially
// by 60 dB over their time, which is how plucked and struck things die away.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;  // level 0..1 held while the note is held
    float release = 0.1f;

    bool operator==(const Adsr&) const = default;
};

// Steps an Adsr one sample at a time for a note held `gate` seconds.
class Envelope {
public:
    Envelope(const Adsr& shape, float gate, int sampleRate);

    float Next();
    // Multiplies `count` samples by the next levels.
    void Apply(float* samples, int count);
    // Samples from note-on until the release has died away.
    int Length() const { return gateSamples_ + releaseSamples_; }

private:
    Adsr shape_;
    int gateSamples_;
    int releaseSamples_;
    int attackSamples_;
    float decayFactor_;
    float releaseFactor_;
    int position_ = 0;
    float level_ = 0.0f;
};

}  // namespace platform
