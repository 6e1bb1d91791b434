#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace {

// About 23 ms at 44.1 kHz: short enough for a tap to sound immediate.
constexpr int kBufferFrames = 1024;

}  // namespace

MixerDevice::MixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio device could not be opened: ") + SDL_GetError() +
                     "; sound is off");
        return;
    }
    subsystemStarted_ = true;
    // SDL_mixer holds one global device; sharing it would let two owners fight over
    // channel groups and volumes.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        Log::Warning("Audio device could not be opened: it is already open; sound is off");
        return;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        Log::Warning(std::string("Audio device could not be opened: ") + Mix_GetError() +
                     "; sound is off");
        return;
    }
    mixerOpen_ = true;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio device open (driver " + std::string(driver ? driver : "?") + ", " +
              std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels)");
}

MixerDevice::~MixerDevice() {
    if (mixerOpen_) {
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace platform
