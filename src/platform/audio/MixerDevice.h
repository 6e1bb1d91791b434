#pragma once

namespace platform {

// Owns SDL's audio subsystem and the SDL_mixer device for as long as it lives. Opening
// can fail (no sound card, a bad driver name, a device someone else holds open); that is
// logged as a warning and the device simply stays closed.
class MixerDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;

    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool IsOpen() const { return mixerOpen_; }

private:
    bool subsystemStarted_ = false;
    bool mixerOpen_ = false;
};

}  // namespace platform
