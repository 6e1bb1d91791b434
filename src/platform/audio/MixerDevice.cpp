/*
 * Opens an SDL output whose audio thread pulls samples from a VoiceMixer through Fill. Opening
 * goes in stages, the subsystem, the process-wide claim and then the device, and the destructor
 * undoes only those that succeeded. Other threads hold a Lock while they touch the mixer, which
 * keeps the callback from running meanwhile.
 */
#include "platform/audio/MixerDevice.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/audio/VoiceMixer.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// About 23 ms at 44.1 kHz: short enough for a tap to sound immediate.
constexpr int kBufferFrames = 1024;

// One device a process: two owners would both be heard over each other's channels.
std::atomic<bool> deviceHeld{false};

}  // namespace

MixerDevice::MixerDevice(VoiceMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio device could not be opened: ") + SDL_GetError() +
                     "; sound is off");
        return;
    }
    // SDL counts subsystem starts, so this is noted before the later steps can fail and the
    // destructor can balance it.
    subsystemStarted_ = true;
    // Tests and claims in one atomic step, so two threads cannot both win. A refused instance
    // leaves the flag to its holder, as the destructor clears it only with an open device.
    if (deviceHeld.exchange(true)) {
        Log::Warning("Audio device could not be opened: it is already open; sound is off");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &MixerDevice::Fill;
    // The callback keeps this raw pointer, so the mixer must outlive the device.
    want.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // Gives the claim back so that a later instance can try again.
        deviceHeld = false;
        Log::Warning(std::string("Audio device could not be opened: ") + SDL_GetError() +
                     "; sound is off");
        return;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio device open (driver " + std::string(driver ? driver : "?") + ", " +
              std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels)");
}

MixerDevice::~MixerDevice() {
    if (device_ != 0) {
        // Closing first means the callback has ended before another instance can claim the device.
        SDL_CloseAudioDevice(device_);
        deviceHeld = false;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixerDevice::Fill(void* mixer, uint8_t* stream, int bytes) {
    // SDL counts bytes but the mixer counts frames, one 16-bit sample per channel: with two
    // channels, 4096 bytes are 1024 frames.
    const auto frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * kOutputChannels);
    static_cast<VoiceMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

// Without an open device there is no callback to hold off, so the lock does nothing and callers
// need no check of their own.
MixerDevice::Lock::Lock(const MixerDevice& device) : device_(device.device_) {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

MixerDevice::Lock::~Lock() {
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

}  // namespace platform
