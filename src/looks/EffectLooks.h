#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Template.h"
#include "platform/graphics/ParticleEffect.h"

namespace looks {

// Short particle effects: hits, impacts, blasts, spawns, level-ups, the win and deaths.
// Each is a root with one or more ParticleEffect children that play once when activated.
class EffectLooks {
public:
    static std::vector<platform::TemplateRef> All();

    // The settings of a fire trail; the fire arrow and the blast share its colours.
    static platform::ParticleSettings FireTrail();
    // Adds an effect child named `name` with `settings` below `parent`.
    static platform::ParticleEffect& AddEffect(platform::SceneObject& parent,
                                               const std::string& name,
                                               const platform::ParticleSettings& settings);
};

}  // namespace looks
