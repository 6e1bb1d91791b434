/*
 * Registers the looks once per engine and turns a failed lookup into an exception, so callers can
 * dereference what Get returns without a null check.
 */
#include "content/battle/LookLibrary.h"

#include <stdexcept>

#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"

namespace content {

void LookLibrary::Register(platform::Engine& engine) {
    // The first melee look stands for the whole set, so building the game scene again does not
    // register the looks twice.
    if (!engine.FindTemplate(looks::LookName(looks::LOOK_MELEE, 0))) {
        looks::RegisterLooks(engine);
    }
}

platform::TemplateRef LookLibrary::Get(const platform::Engine& engine, const std::string& name) {
    platform::TemplateRef found = engine.FindTemplate(name);
    if (!found) {
        throw std::runtime_error("no look template \"" + name +
                                 "\": the looks are registered before the battle content");
    }
    return found;
}

}  // namespace content
