/*
 * Fetches the time from a web server's reply on a worker thread, and supplies number, angle,
 * vector and scene helpers. GetTimeFromInternet passes the address to the worker, which hands a
 * TimeFetch back through a promise; the routine polls the future once per frame and publishes the
 * ticks on the main thread. The address and poll wait are shared settings read when a fetch
 * begins, so set them beforehand.
 */
#include "framework/Utils.h"

#include <cmath>
#include <exception>
#include <future>
#include <thread>
#include <utility>
#include "platform/core/WorkerThread.h"

#include "platform/http/HttpClient.h"
#include "platform/http/HttpDate.h"
#include "platform/log/Log.h"

namespace Corvane {
namespace {

// What the time worker hands back to the main thread: ticks, or why there are none.
struct TimeFetch {
    int64_t ticks = 0;
    std::string error;
};

int64_t FetchTicks(const std::string& url, platform::StopToken stop) {
    platform::HttpResult result = platform::HttpClient().Get(url, std::move(stop));
    if (!result.Ok()) {
        throw std::runtime_error("GET " + url + " failed: " + result.error);
    }
    const platform::HttpResponse& response = *result.response;
    // An error page is not the server's answer to what we asked.
    if (response.status < 200 || response.status > 299) {
        throw std::runtime_error("GET " + url + " answered HTTP " +
                                 std::to_string(response.status));
    }
    const std::string* date = response.headers.Find("date");
    if (date == nullptr) {
        throw std::runtime_error("GET " + url + " answered without a \"date\" header");
    }
    return platform::HttpDate::ParseTicks(*date);
}

// The fetch thread owns its copy of the address.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void RunTimeFetch(platform::StopToken stop, std::string url, std::promise<TimeFetch> promise) {
    TimeFetch fetch;
    try {
        fetch.ticks = FetchTicks(url, std::move(stop));
    } catch (const std::exception& e) {
        fetch = TimeFetch{0, e.what()};
    } catch (...) {
        fetch = TimeFetch{0, "unknown exception"};
    }
    // Both handlers leave a value to send, so a failed fetch also makes the future ready and ends
    // the routine's polling.
    promise.set_value(std::move(fetch));
}

// Takes the handles by value so they live in the routine's frame after WaitAll has returned.
// Waiting on them in turn still ends with the slowest, as finished ones cost no frame.
platform::Routine WaitForAll(std::vector<platform::RoutineHandle> handles) {
    for (const platform::RoutineHandle& handle : handles) {
        while (handle.IsRunning()) {
            co_await platform::NextFrame{};
        }
    }
}

}  // namespace

std::string Utils::timeServerUrl_ = "https://www.google.com/";
std::chrono::milliseconds Utils::timeFetchPollWait_{0};

std::string Utils::NumberToKMB(int64_t number) {
    // Compared in single precision on purpose: 9999999999 reads as 1e10 and gives "9B".
    // Taking the magnitude after the conversion keeps the most negative value defined.
    const float magnitude = std::fabs(static_cast<float>(number));
    // Units run from largest to smallest, so the first match wins: 9500000 is below ten million
    // and gives "9500K". The division truncates and keeps the sign: -12345 gives "-12K".
    for (const Abbreviation& a : abbreviations) {
        if (magnitude >= static_cast<float>(a.unit * 10)) {
            return std::to_string(number / a.unit) + std::string(a.suffix);
        }
    }
    return std::to_string(number);
}

platform::Routine Utils::GetTimeFromInternet() {
    internetTimeResult = 0;
    // Copied once, so a later SetTimeFetchPollWait affects only the next fetch.
    const std::chrono::milliseconds pollWait = timeFetchPollWait_;
    std::promise<TimeFetch> promise;
    std::future<TimeFetch> result = promise.get_future();
    // Declared last so it goes first: a stopped routine cancels the request and joins.
    platform::WorkerThread worker(RunTimeFetch, timeServerUrl_, std::move(promise));
    // At least one frame passes before the first test, even if the reply is already there.
    do {
        co_await platform::NextFrame{};
    } while (result.wait_for(pollWait) != std::future_status::ready);
    TimeFetch fetch = result.get();
    if (!fetch.error.empty()) {
        platform::Log::Error("GetTimeFromInternet: " + fetch.error);
    }
    // After a failure the ticks are 0, so readers still see no time.
    internetTimeResult = fetch.ticks;
}

void Utils::SetTimeServerUrl(std::string url) {
    timeServerUrl_ = std::move(url);
}

const std::string& Utils::TimeServerUrl() {
    return timeServerUrl_;
}

void Utils::SetTimeFetchPollWait(std::chrono::milliseconds wait) {
    timeFetchPollWait_ = wait;
}

float Utils::Clamp0360(float eulerAngles) {
    // Rounding up overshoots on purpose: 370 gives 370 - 720 = -350, then 10 after the correction
    // below; -30 gives 330, and 360 gives 0.
    float result = eulerAngles - std::ceil(eulerAngles / 360.0f) * 360.0f;
    if (result < 0.0f) {
        result += 360.0f;
    }
    return result;
}

glm::vec2 Utils::RotateVector2(glm::vec2 v, float degrees) {
    const float radians = degrees * 0.017453292f;
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    // Turning (1, 0) by 90 degrees gives about (0, 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Utils::Outside(glm::vec2 point, glm::vec2 bottomLeft, glm::vec2 topRight) {
    return point.x < bottomLeft.x || point.x > topRight.x || point.y > topRight.y ||
           point.y < bottomLeft.y;
}

platform::Routine Utils::WaitAll(platform::Component& host,
                                 std::vector<platform::Routine> routines) {
    std::vector<platform::RoutineHandle> handles;
    handles.reserve(routines.size());
    for (platform::Routine& routine : routines) {
        // This function is no coroutine itself, so the routines start during the call, even if the
        // returned one is never run.
        handles.push_back(host.StartRoutine(std::move(routine)));
    }
    return WaitForAll(std::move(handles));
}

void Utils::DestroyAllChildren(platform::SceneObject& parent) {
    // Counting upwards relies on Destroy being deferred: if children left at once, the next would
    // move into slot i and be skipped.
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        parent.Child(i).Destroy();
    }
}

}  // namespace Corvane
