/*
 * Turns a JSON list of timed clicks, drags and key presses into a checked script in frame order,
 * or throws a DataError that names the script. Load reads the file and hands its text to FromText,
 * which parses it and hands the tree to Parse. There a StepReader checks each element by itself,
 * and only then are the sorted steps compared with one another for overlaps.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/json/DataError.h"
#include "platform/json/JsonText.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using platform::DataError;
using platform::Key;

// Names match by exact case. The size must equal the number of rows: a leftover entry would have
// an empty name, which KeyNamed would match for an empty string.
const std::array<std::pair<std::string_view, Key>, 21> KEY_NAMES = {{
    {"Escape", Key::Escape}, {"Return", Key::Return},
    {"Space", Key::Space},   {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},       {"Left", Key::Left},
    {"Right", Key::Right},   {"Up", Key::Up},
    {"Down", Key::Down},     {"F1", Key::F1},
    {"F2", Key::F2},         {"F3", Key::F3},
    {"F4", Key::F4},         {"F5", Key::F5},
    {"F6", Key::F6},         {"F7", Key::F7},
    {"F8", Key::F8},         {"F9", Key::F9},
    {"F10", Key::F10},       {"F11", Key::F11},
    {"F12", Key::F12},
}};

std::string KeyList() {
    std::string out;
    for (const auto& [name, key] : KEY_NAMES) {
        out += (out.empty() ? "" : ", ") + std::string(name);
    }
    return out;
}

// Checks one element and builds its Step. It keeps references to the file name and the JSON, so
// both must outlive it; Parse uses it as a temporary.
class StepReader {
public:
    StepReader(const std::string& file, size_t index, const Json& json) : file_(file), json_(json) {
        // Index and text are set before any check, because Fail describes the step with them.
        step_.index = index;
        step_.json = json.dump();
    }

    // Never returns, so code after a check can rely on it, as ReadAction does when it dereferences
    // `key`.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw DataError(file_, "", "", step_.Describe() + ": " + problem);
    }

    // Unknown fields are reported first, then a bad frame, then a wrong number of actions. Past
    // those checks exactly one action is present, so the last loop calls ReadAction once.
    InputScript::Step Read() {
        if (!json_.is_object()) {
            Fail("a step is an object like {\"frame\": 10, \"click\": \"startFightBtn\"}");
        }
        const char* actions[] = {"click", "drag", "key"};
        int count = 0;
        for (auto it = json_.begin(); it != json_.end(); ++it) {
            const std::string& k = it.key();
            if (k == "click" || k == "drag" || k == "key") {
                ++count;
            } else if (k != "frame") {
                Fail("unknown field \"" + k +
                     "\" (a step has \"frame\" and one of \"click\", "
                     "\"drag\", \"key\")");
            }
        }
        ReadFrame();
        if (count != 1) {
            Fail("a step has exactly one of \"click\", \"drag\", \"key\"");
        }
        for (const char* a : actions) {
            if (json_.contains(a)) {
                ReadAction(a, json_.at(a));
            }
        }
        return step_;
    }

private:
    void ReadFrame() {
        auto it = json_.find("frame");
        if (it == json_.end()) {
            Fail("\"frame\" is missing");
        }
        // A value such as 10.0 is refused, being stored as a float. An unsigned
        // 18446744073709551615 turns into -1 here and fails the lower bound.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 ||
            it->get<int64_t>() > InputScript::MAX_FRAME) {
            Fail("\"frame\" must be a whole number from 0 to " +
                 std::to_string(InputScript::MAX_FRAME));
        }
        step_.frame = static_cast<int>(it->get<int64_t>());
    }

    void ReadAction(const std::string& name, const Json& value) {
        if (name == "click") {
            step_.kind = InputScript::Kind::Click;
            if (!value.is_string() || value.get<std::string>().empty()) {
                Fail(
                    "\"click\" must be the end of an element's path, like "
                    "\"MeleeGroup/mainButton\"");
            }
            step_.target = value.get<std::string>();
        } else if (name == "drag") {
            step_.kind = InputScript::Kind::Drag;
            if (!value.is_array() || value.size() != 2) {
                Fail("\"drag\" must be two cells, like [[0, 0], [1, 0]]");
            }
            step_.from = ReadCell(value[0]);
            step_.to = ReadCell(value[1]);
        } else {
            // Only "key" gets here, since Read passes no other names.
            step_.kind = InputScript::Kind::Key;
            std::optional<Key> key;
            if (value.is_string()) {
                key = InputScript::KeyNamed(value.get<std::string>());
            }
            if (!key) {
                Fail("\"key\" must be one of " + KeyList());
            }
            step_.key = *key;
        }
    }

    glm::ivec2 ReadCell(const Json& cell) const {
        if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() ||
            !cell[1].is_number_integer()) {
            Fail("a cell is [column, row] in whole numbers, like [0, 2]");
        }
        int64_t column = cell[0].get<int64_t>();
        int64_t row = cell[1].get<int64_t>();
        // Compared at 64 bits before narrowing, so column 4294967296 is refused instead of
        // becoming 0.
        if (column < -2 || column > 2 || row < 0 || row > 5) {
            Fail("cell " + cell.dump() + " is off the grid (columns -2..2, rows 0..5)");
        }
        return {static_cast<int>(column), static_cast<int>(row)};
    }

    const std::string& file_;
    const Json& json_;
    InputScript::Step step_;
};

bool IsPointer(const InputScript::Step& s) {
    return s.kind != InputScript::Kind::Key;
}

}  // namespace

// The last frame the step occupies, inclusive: a click or key on frame 10 ends on 11, and a drag
// takes DRAG_MOVES frames more.
int InputScript::Step::LastFrame() const {
    switch (kind) {
        case Kind::Click:
        case Kind::Key:
            return frame + 1;
        case Kind::Drag:
            return frame + DRAG_MOVES + 1;
    }
    return frame;
}

std::string InputScript::Step::Describe() const {
    return "step " + std::to_string(index) + " " + json;
}

std::optional<Key> InputScript::KeyNamed(std::string_view name) {
    for (const auto& [n, key] : KEY_NAMES) {
        if (n == name) {
            return key;
        }
    }
    return std::nullopt;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DataError(name, "", "", "cannot open the input script");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until this call returns, so the view FromText parses stays valid.
    return FromText(std::move(name), text.str());
}

InputScript InputScript::FromText(std::string name, std::string_view text) {
    Json root;
    try {
        root = platform::JsonText::Parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond any type (1e400) ends the parse with a range error, not a parse error.
        throw DataError(name, "", "",
                        std::string("the input script is not valid JSON: ") + e.what());
    }
    return Parse(std::move(name), root);
}

InputScript InputScript::Parse(std::string name, const Json& root) {
    if (!root.is_array()) {
        throw DataError(name, "", "",
                        "an input script is a list of steps, like [{\"frame\": 60, \"key\": "
                        "\"F1\"}]");
    }
    InputScript script;
    // Moved in before the loop, as each StepReader refers to the name here.
    script.name_ = std::move(name);
    for (size_t i = 0; i < root.size(); ++i) {
        // The index is the position in the file, so messages still point there after the sort.
        script.steps_.push_back(StepReader(script.name_, i, root[i]).Read());
    }
    // Stable, so steps on the same frame keep their file order. The overlap check below relies on
    // earlier entries never starting later.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    // One pointer: a press must not begin while another gesture still holds it; the same for
    // one key pressed twice.
    for (size_t i = 0; i < script.steps_.size(); ++i) {
        const Step& s = script.steps_[i];
        // Looks at every earlier step, not just the neighbour: a key step may sit between a drag
        // and a click that overlap.
        for (size_t j = 0; j < i; ++j) {
            const Step& before = script.steps_[j];
            // Clicks and drags compete for the one pointer, while a key step conflicts only with
            // the same key, so F1 may overlap F2 or a click.
            bool shared =
                IsPointer(s) ? IsPointer(before) : before.kind == Kind::Key && before.key == s.key;
            // The end frame still counts as taken: after a click on frame 10, another on 11 is
            // refused and one on 12 is accepted.
            if (shared && s.frame <= before.LastFrame()) {
                throw DataError(script.name_, "", "",
                                s.Describe() + ": starts on frame " + std::to_string(s.frame) +
                                    " while " + before.Describe() + " runs until frame " +
                                    std::to_string(before.LastFrame()));
            }
        }
    }
    return script;
}

// Takes the maximum over the steps, since a long drag can outlast a step that starts after it. An
// empty script gives -1, below any valid frame.
int InputScript::LastFrame() const {
    int last = -1;
    for (const Step& s : steps_) {
        last = std::max(last, s.LastFrame());
    }
    return last;
}

}  // namespace app
