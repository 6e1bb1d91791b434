#pragma once

#include <string>

#include "platform/core/Template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The four projectile kinds: "SimpleBullet", "Arrow", "FireArrow", "LightningBall", each the
// registered look of its kind (LookLibrary::Register must have run) with its flight, hit
// volume, impact effect and sound.
class ProjectileTemplates {
public:
    // One colour of the fire arrow's flames per launcher level.
    static constexpr int FIRE_COLOURS = 14;

    // std::invalid_argument for an unknown kind.
    static platform::TemplateRef Get(const platform::Engine& engine, const std::string& kind);
};

}  // namespace content
