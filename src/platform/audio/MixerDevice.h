#pragma once

#include <cstdint>

namespace platform {

class VoiceMixer;

// Owns SDL's audio subsystem and an output device that the given mixer fills, for as long as
// it lives. Opening can fail (no sound card, a bad driver name, a device another backend of
// this process holds open); that is logged as a warning and the device simply stays closed.
class MixerDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;

    // The mixer must outlive the device.
    explicit MixerDevice(VoiceMixer& mixer);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool IsOpen() const { return device_ != 0; }

    // Holds the device's thread out of the mixer while it is changed.
    class Lock {
    public:
        explicit Lock(const MixerDevice& device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        uint32_t device_;
    };

private:
    static void Fill(void* mixer, uint8_t* stream, int bytes);

    bool subsystemStarted_ = false;
    uint32_t device_ = 0;
};

}  // namespace platform
