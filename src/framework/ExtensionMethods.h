/*
 * Declares the calls that schedule an action and the two coroutines that do the waiting for them.
 * A caller that may need to cancel keeps the returned handle and checks that it holds a value
 * before using it.
 */
#pragma once

#include <functional>
#include <optional>

#include "framework/DisposableRoutine.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace Corvane {

// Delayed and repeated actions run as routines on a host component. An empty result means
// nothing was scheduled, or everything already ran inside the call.
class ExtensionMethods {
public:
    using Action = std::function<void()>;
    using Handle = std::optional<DisposableRoutine>;

    static Handle Delay(platform::Component& host, float timeSec, Action action,
                        bool ignoreTimeScale = false);

    // A negative `count` repeats without end; `doOnStart` makes the first call at once and takes
    // it off the count.
    static Handle DoActionEveryTime(platform::Component& host, float timeSec, int count,
                                    Action action, bool doOnStart = false,
                                    bool ignoreTimeScale = false);
    static Handle DoActionEveryTime(platform::Component& host, float timeSec, Action action,
                                    Action compeleteAction, bool doOnStart = false,
                                    bool ignoreTimeScale = false);
    // Repeats without end, as a count of -1 does.
    static Handle DoActionEveryTime(platform::Component& host, float timeSec, Action action,
                                    bool doOnStart = false, bool ignoreTimeScale = false);
    static Handle DoActionEveryTime(platform::Component& host, float timeSec, int count,
                                    Action action, Action compeleteAction, bool doOnStart = false,
                                    bool ignoreTimeScale = false);

    // The callbacks of both coroutines are taken by value so that the coroutine frame owns them
    // while suspended; a reference could outlast the caller's object.
    static platform::Routine DelayRoutine(float timeSec, Action action,
                                          bool ignoreTimeScale = false);
    static platform::Routine DoActionEveryTimeRoutine(float timeSec, int count, Action action,
                                                      Action compeleteAction,
                                                      bool ignoreTimeScale = false);
};

}  // namespace Corvane
