#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace app {

// A developer's scripted input: a JSON list of timed steps, each one of
//   {"frame": N, "click": "PATH-SUFFIX"}      press on frame N, release on N + 1
//   {"frame": N, "drag": [[c, r], [c, r]]}    grid cell to grid cell over DRAG_MOVES frames
//   {"frame": N, "key": "Escape"}             key down on frame N, up on N + 1
// Frames count from 0, the run's first frame. Steps count from 0, as the list does.
class InputScript {
public:
    enum class Kind { Click, Drag, Key };

    struct Step {
        size_t index = 0;
        int frame = 0;
        Kind kind = Kind::Click;
        std::string target;  // click: the end of an element's path
        glm::ivec2 from{0};  // drag: cells (column -2..2, row 0..5)
        glm::ivec2 to{0};
        platform::Key key = platform::Key::Escape;
        std::string json;  // as written, for messages

        // The frame of the step's last input event.
        int LastFrame() const;
        // "step 2 {...}", for messages.
        std::string Describe() const;
    };

    // Pointer moves between a drag's press and its release, one a frame.
    static constexpr int DRAG_MOVES = 8;
    static constexpr int MAX_FRAME = 100'000'000;

    // Reads and checks a script; platform::DataError naming the file and the step when it is
    // not a list of well-formed steps.
    static InputScript Load(const std::filesystem::path& file);
    // The same for a file's text already read; `name` stands for the file in messages.
    static InputScript FromText(std::string name, std::string_view text);
    // The same for JSON in memory; `name` stands for the file in messages.
    static InputScript Parse(std::string name, const nlohmann::ordered_json& root);

    static std::optional<platform::Key> KeyNamed(std::string_view name);

    const std::string& Name() const { return name_; }
    // In the order they run (by frame, then as written).
    const std::vector<Step>& Steps() const { return steps_; }
    // The last frame any step feeds input on; -1 for an empty script.
    int LastFrame() const;

private:
    std::string name_;
    std::vector<Step> steps_;
};

}  // namespace app
