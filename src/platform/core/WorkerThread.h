#pragma once

// A task on a thread of its own, stopped and joined when its owner lets it go, and the token
// it polls to hear a stop request. The browser build has no threads (a page served from a
// plain http address on the local network cannot share memory between workers), so there a
// worker runs its task to the end inside its constructor; every task the game hands a worker
// is short and ends by itself (a folder check, an HTTP request that fails at once).
#include <future>
#include <optional>
#include <type_traits>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <stop_token>
#include <thread>
#else
#include <functional>
#endif

namespace platform {

#ifndef __EMSCRIPTEN__

using StopToken = std::stop_token;
using WorkerThread = std::jthread;

#else

// Never asked to stop: the task has ended before anyone could ask.
class StopToken {
public:
    bool stop_requested() const noexcept { return false; }
};

class WorkerThread {
public:
    WorkerThread() noexcept = default;
    template <class F, class... Args>
    explicit WorkerThread(F&& task, Args&&... args) {
        if constexpr (std::is_invocable_v<F, StopToken, Args...>) {
            std::invoke(std::forward<F>(task), StopToken{}, std::forward<Args>(args)...);
        } else {
            std::invoke(std::forward<F>(task), std::forward<Args>(args)...);
        }
    }
    bool joinable() const noexcept { return false; }
    void join() {}
    bool request_stop() noexcept { return false; }
};

#endif

// A result worked out beside the frame loop where there are threads; in the browser the
// work is done on the main thread when the result is first asked for. What the task holds
// goes when it returns, not when its future does: std::async keeps its callable to the end.
template <class F>
std::future<std::invoke_result_t<std::decay_t<F>>> StartInBackground(F&& task) {
    using Task = std::decay_t<F>;
    auto once = [held = std::optional<Task>(std::forward<F>(task))]() mutable {
        Task run = std::move(*held);
        held.reset();
        return run();
    };
#ifndef __EMSCRIPTEN__
    return std::async(std::launch::async, std::move(once));
#else
    return std::async(std::launch::deferred, std::move(once));
#endif
}

}  // namespace platform
