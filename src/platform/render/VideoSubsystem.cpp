/*
 * Pairs SDL's counted video start with one quit, made only if it succeeded.
 */
#include "platform/render/VideoSubsystem.h"

#include <SDL.h>

namespace platform {

VideoSubsystem::VideoSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

VideoSubsystem::~VideoSubsystem() {
    if (ok_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

}  // namespace platform
