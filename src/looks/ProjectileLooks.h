#pragma once

#include <vector>

#include "platform/core/Template.h"

namespace looks {

// What the four projectile kinds look like; each faces +z, the way it flies. The projectile
// behaviour (flight and hit volume) is added by whoever makes the projectile templates.
class ProjectileLooks {
public:
    static std::vector<platform::TemplateRef> All();
};

}  // namespace looks
