/*
 * Keeps a component in the graphics system's list exactly while it is active, through a pointer
 * that is null in between.
 */
#include "platform/graphics/Drawable.h"

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"

namespace platform {

void Drawable::OnActivate() {
    graphics_ = &engine().System<GraphicsSystem>();
    graphics_->Add(*this);
}

void Drawable::OnDeactivate() {
    if (graphics_ != nullptr) {
        graphics_->Remove(*this);
        graphics_ = nullptr;
    }
}

}  // namespace platform
