#pragma once

#include <string>

#include "platform/core/Template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The four projectile kinds: "SimpleBullet", "Arrow", "FireArrow", "LightningBall". A template
// registered as "Projectile.<kind>" replaces the plain one.
class ProjectileTemplates {
public:
    static platform::TemplateRef Get(platform::Engine& engine, const std::string& kind);
};

}  // namespace content
