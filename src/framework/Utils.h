#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Routine.h"

namespace Corvane {

// Small class-level helpers shared by the game's screens.
class Utils {
public:
    // Result of the last GetTimeFromInternet, in UTC ticks; 0 (the minimum date-time) while
    // a fetch runs or after one failed. Written on the main thread only.
    static inline int64_t internetTimeResult = 0;

    // Short text of an amount: 12345 -> "12K". A suffix is used from ten units on.
    static std::string NumberToKMB(int64_t number);

    // A routine (not started) that fetches the time from the web server into
    // internetTimeResult. The request runs on a worker thread; the routine tests for its end
    // once per frame. Stopping the routine cancels the request and joins the worker.
    static platform::Routine GetTimeFromInternet();

    // The page whose "date" header GetTimeFromInternet reads.
    static void SetTimeServerUrl(std::string url);
    static const std::string& TimeServerUrl();
    // How long each frame may block waiting for the time worker; 0 (the default) never
    // blocks. Headless runs set a few milliseconds so a bounded number of frames suffices.
    static void SetTimeFetchPollWait(std::chrono::milliseconds wait);

    // The angle brought into [0, 360).
    static float Clamp0360(float eulerAngles);
    // `v` turned counter-clockwise by `degrees`.
    static glm::vec2 RotateVector2(glm::vec2 v, float degrees);
    // Whether `point` lies outside the rectangle; the border counts as inside.
    static bool Outside(glm::vec2 point, glm::vec2 bottomLeft, glm::vec2 topRight);

    // Starts every routine on `host` now, in order, and returns a routine (not started)
    // that ends when the last of them has ended.
    static platform::Routine WaitAll(platform::Component& host,
                                     std::vector<platform::Routine> routines);

    // Destroys every direct child of `parent` at the end of this frame; until then they
    // are still there.
    static void DestroyAllChildren(platform::SceneObject& parent);

    // Grows `list` with copies of `element`, or cuts it, to `size` entries.
    template <class T>
    static void Resize(std::vector<T>& list, int size, T element = T()) {
        if (size < 0) {
            throw std::out_of_range("Resize: size must not be negative");
        }
        const size_t target = static_cast<size_t>(size);
        const size_t count = list.size();
        if (target < count) {
            list.erase(list.begin() + size, list.end());
        } else if (target > count) {
            if (list.capacity() < target) {
                list.reserve(target);
            }
            list.insert(list.end(), target - count, element);
        }
    }

    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>& list) {
        return list.empty();
    }

private:
    struct Abbreviation {
        int64_t unit;
        std::string_view suffix;
    };
    static constexpr std::array<Abbreviation, 4> abbreviations = {{
        {1000000000000, "T"},
        {1000000000, "B"},
        {1000000, "M"},
        {1000, "K"},
    }};

    static std::string timeServerUrl_;
    static std::chrono::milliseconds timeFetchPollWait_;
};

}  // namespace Corvane
