/*
 * Ends a timed action early; an empty target or a finished routine makes it a no-op.
 */
#include "framework/DisposableRoutine.h"

namespace Corvane {

void DisposableRoutine::Dispose() {
    if (target && routine.IsRunning()) {
        target->StopRoutine(routine);
    }
}

}  // namespace Corvane
