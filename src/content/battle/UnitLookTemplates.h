#pragma once

#include "battle/MonsterType.h"
#include "content/battle/UnitCatalogue.h"
#include "platform/core/Template.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The driver templates of the units: a registered look with its animation driver wired on
// the look's root.
class UnitLookTemplates {
public:
    // The look of that kind and level (LookLibrary::Register must have run) with the driver
    // `look` names, its launch points and, for the long-hand driver, the hand's hit volume.
    static platform::TemplateRef UnitLook(const platform::Engine& engine, MonsterType type,
                                          int level, const LookData& look);
};

}  // namespace content
