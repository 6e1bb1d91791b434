/*
 * Runs callbacks after a delay or at intervals. The shorter DoActionEveryTime overloads forward to
 * the one that takes both a count and a completion action, which either finishes the work inside
 * the call or hands a coroutine to the host. The coroutines wait through Wait and then call the
 * action; the returned handle pairs the host with the routine so that the caller can stop it.
 */
#include "framework/ExtensionMethods.h"

#include "platform/core/SceneObject.h"

namespace Corvane {
namespace {

platform::Routine Wait(float timeSec, bool ignoreTimeScale) {
    if (ignoreTimeScale) {
        co_await platform::WaitRealSeconds{timeSec};
    } else {
        co_await platform::WaitSeconds{timeSec};
    }
}

// The handle names the component that started the routine, because Dispose stops it through that
// same component.
ExtensionMethods::Handle StartOn(platform::Component& host, platform::Routine routine) {
    platform::RoutineHandle h = host.StartRoutine(std::move(routine));
    return DisposableRoutine(platform::Ref<platform::Component>(&host), h);
}

}  // namespace

ExtensionMethods::Handle ExtensionMethods::Delay(platform::Component& host, float timeSec,
                                                 Action action, bool ignoreTimeScale) {
    // An inactive host refuses even a zero delay, so the action does not run at all then.
    if (!action || timeSec < 0.0f || !host.sceneObject().ActiveInHierarchy()) {
        return std::nullopt;
    }
    // Without a delay the action has finished before the call returns, so there is nothing to
    // cancel.
    if (timeSec == 0.0f) {
        action();
        return std::nullopt;
    }
    return StartOn(host, DelayRoutine(timeSec, std::move(action), ignoreTimeScale));
}

ExtensionMethods::Handle ExtensionMethods::DoActionEveryTime(platform::Component& host,
                                                             float timeSec, int count,
                                                             Action action, bool doOnStart,
                                                             bool ignoreTimeScale) {
    return DoActionEveryTime(host, timeSec, count, std::move(action), nullptr, doOnStart,
                             ignoreTimeScale);
}

ExtensionMethods::Handle ExtensionMethods::DoActionEveryTime(platform::Component& host,
                                                             float timeSec, Action action,
                                                             Action compeleteAction, bool doOnStart,
                                                             bool ignoreTimeScale) {
    return DoActionEveryTime(host, timeSec, -1, std::move(action), std::move(compeleteAction),
                             doOnStart, ignoreTimeScale);
}

ExtensionMethods::Handle ExtensionMethods::DoActionEveryTime(platform::Component& host,
                                                             float timeSec, Action action,
                                                             bool doOnStart, bool ignoreTimeScale) {
    return DoActionEveryTime(host, timeSec, -1, std::move(action), nullptr, doOnStart,
                             ignoreTimeScale);
}

ExtensionMethods::Handle ExtensionMethods::DoActionEveryTime(platform::Component& host,
                                                             float timeSec, int count,
                                                             Action action, Action compeleteAction,
                                                             bool doOnStart, bool ignoreTimeScale) {
    if (!action || !host.sceneObject().ActiveInHierarchy()) {
        return std::nullopt;
    }
    // With a zero interval the repeats run back to back and doOnStart makes no difference: a count
    // of 3 gives three calls, then the completion.
    if (timeSec == 0.0f && count > 0) {
        for (int i = 0; i < count; ++i) {
            action();
        }
        if (compeleteAction) {
            compeleteAction();
        }
        return std::nullopt;
    }
    if (timeSec > 0.0f) {
        // The immediate call uses up one repeat: a count of 3 at 2 seconds acts at about 0, 2 and
        // 4 seconds, and without doOnStart at 2, 4 and 6.
        if (doOnStart) {
            action();
            --count;  // below zero means without end
        }
        return StartOn(host, DoActionEveryTimeRoutine(timeSec, count, std::move(action),
                                                      std::move(compeleteAction), ignoreTimeScale));
    }
    // Reached with a negative interval, or a zero one without a positive count; nothing has been
    // called.
    return std::nullopt;
}

platform::Routine ExtensionMethods::DelayRoutine(float timeSec, Action action,
                                                 bool ignoreTimeScale) {
    co_await Wait(timeSec, ignoreTimeScale);
    action();
}

platform::Routine ExtensionMethods::DoActionEveryTimeRoutine(float timeSec, int count,
                                                             Action action, Action compeleteAction,
                                                             bool ignoreTimeScale) {
    for (;;) {
        // Tested before the wait, so the completion follows the last action without another
        // interval. A count that is 0 on entry goes straight to it.
        if (count == 0) {
            if (compeleteAction) {
                compeleteAction();
            }
            co_return;
        }
        co_await Wait(timeSec, ignoreTimeScale);
        // A negative count is left as it is and so cannot arrive at 0; that loop goes on until the
        // routine is stopped.
        if (count > 0) {
            --count;
        }
        action();
    }
}

}  // namespace Corvane
