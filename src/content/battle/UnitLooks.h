#pragma once

#include <string>

#include "battle/MonsterType.h"
#include "content/battle/UnitCatalogue.h"
#include "platform/core/Template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

class UnitLooks {
public:
    // "Look.Melee.3": the name under which a real look of that kind and level is registered.
    static std::string TemplateName(MonsterType type, int level);
    // The registered look of that kind and level, or a placeholder figure (a coloured capsule
    // with every animation state and the look's driver).
    static platform::TemplateRef UnitLook(platform::Engine& engine, MonsterType type, int level,
                                          const LookSpec& look);
    static platform::TemplateRef PlaceholderLook(MonsterType type, int level, const LookSpec& look);
};

}  // namespace content
