/*
 * Keeps the graphics system's list of raw drawable pointers in step with each component's active
 * life, by adding on activation and removing on deactivation.
 */
#include "platform/graphics/Drawable.h"

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"

namespace platform {

void Drawable::OnActivate() {
    engine().System<GraphicsSystem>().Add(*this);
}

void Drawable::OnDeactivate() {
    engine().System<GraphicsSystem>().Remove(*this);
}

}  // namespace platform
