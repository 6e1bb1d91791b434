/*
 * Plays vibration on one SDL device picked at first use: a game controller that can rumble,
 * otherwise the first haptic device. Play and Available share that device through a function-local
 * static, so the search runs once. Without a device, Available and Play return false.
 */
#include "platform/device/Rumble.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace {

// The opened device, closed at exit while SDL still runs (after SDL_Quit SDL has closed it).
class RumbleDevice {
public:
    RumbleDevice() {
        // Only a program with a window has SDL running; a headless run never starts it here.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return;
        }
        // started_ is set only after this succeeds, so the destructor gives back the subsystems
        // only if they were taken.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
            Log::Info(std::string("No rumble: ") + SDL_GetError());
            return;
        }
        started_ = true;
        // Stops at the first controller with rumble; those opened and found without it are closed
        // again.
        for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
            if (SDL_IsGameController(i) == SDL_FALSE) {
                continue;
            }
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c != nullptr && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
                controller_ = c;
            } else if (c != nullptr) {
                SDL_GameControllerClose(c);
            }
        }
        if (controller_ == nullptr && SDL_NumHaptics() > 0) {
            SDL_Haptic* h = SDL_HapticOpen(0);
            // SDL needs the rumble effect initialised before SDL_HapticRumblePlay, so a device
            // that fails this step is closed rather than kept.
            if (h != nullptr && SDL_HapticRumbleSupported(h) == SDL_TRUE &&
                SDL_HapticRumbleInit(h) == 0) {
                haptic_ = h;
            } else if (h != nullptr) {
                SDL_HapticClose(h);
            }
        }
    }
    ~RumbleDevice() {
        // Once SDL has shut haptics down the handles are no longer valid, so they must not be
        // closed here.
        if (!started_ || SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
            return;
        }
        if (controller_ != nullptr) {
            SDL_GameControllerClose(controller_);
        }
        if (haptic_ != nullptr) {
            SDL_HapticClose(haptic_);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    }
    RumbleDevice(const RumbleDevice&) = delete;
    RumbleDevice& operator=(const RumbleDevice&) = delete;

    bool Available() const { return controller_ != nullptr || haptic_ != nullptr; }

    bool Play(float seconds) {
        // 0.25 seconds gives 250 ms; zero, negative and NaN durations give 0, which avoids
        // converting a negative float to unsigned.
        auto ms = static_cast<uint32_t>(seconds > 0.0f ? seconds * 1000.0f : 0.0f);
        if (controller_ != nullptr) {
            // Full strength on both the low and high frequency motors; true means SDL accepted the
            // request.
            return SDL_GameControllerRumble(controller_, 0xFFFF, 0xFFFF, ms) == 0;
        }
        if (haptic_ != nullptr) {
            return SDL_HapticRumblePlay(haptic_, 1.0f, ms) == 0;
        }
        return false;
    }

private:
    bool started_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_Haptic* haptic_ = nullptr;
};

// The first call decides for the whole run: video must be initialised by then, and a controller
// connected later is not picked up.
RumbleDevice& Device() {
    static RumbleDevice device;
    return device;
}

}  // namespace

bool Rumble::Play(float seconds) {
    return Device().Play(seconds);
}

bool Rumble::Available() {
    return Device().Available();
}

}  // namespace platform
