#pragma once

#include <string>

#include "platform/core/Template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The game's looks (units, projectiles, effects, battlefields) as the battle content takes
// them from the engine.
class LookLibrary {
public:
    // Registers the looks with `engine` unless it already holds them.
    static void Register(platform::Engine& engine);
    // The template registered as `name`; std::runtime_error naming it when there is none.
    static platform::TemplateRef Get(const platform::Engine& engine, const std::string& name);
};

}  // namespace content
