#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/InputScript.h"

namespace platform {
class Engine;
}

namespace app {

// Plays an input script into an engine through the same calls the window's events make.
// Element paths and cells resolve when their step's frame comes, on the layout and camera
// of the frame before.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Queues the input of `frame`; call before engine.Step of that frame, for every frame from
    // 0 in turn. False, after logging an error naming the step, when a step cannot run.
    bool BeforeFrame(platform::Engine& engine, int frame);
    // True once every step has fed all its input.
    bool Finished() const { return next_ == script_.Steps().size() && pending_.empty(); }
    const InputScript& Script() const { return script_; }

private:
    enum class Action { Move, Up, KeyUp };
    struct Pending {
        int frame;
        Action action;
        glm::vec2 position;
        platform::Key key;
    };

    bool Start(platform::Engine& engine, const InputScript::Step& step, int frame);
    bool Fail(const InputScript::Step& step, const std::string& problem) const;
    std::optional<glm::vec2> CellOnScreen(platform::Engine& engine, glm::ivec2 cell) const;

    InputScript script_;
    size_t next_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace app
