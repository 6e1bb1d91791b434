/*
 * Tells the page hosting a browser build that stored files changed; elsewhere it compiles to
 * nothing.
 */
#include "platform/device/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistentStorage::Changed() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.mergeArenaStorage)
            Module.mergeArenaStorage.changed();
    });
#endif
}

}  // namespace platform
