#pragma once

#include "content/battle/UnitCatalogue.h"
#include "platform/core/Template.h"
#include "records/MonsterType.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace content {

// The driver templates of the units: a registered look with its animation driver wired on
// the look's root.
class UnitLookTemplates {
public:
    // The look of that kind and level (LookLibrary::Register must have run) with the driver
    // `look` names, its launch points and, for the long-hand driver, the hand's hit volume.
    // With `maxHalfWidth` above 0, a look reaching further than that from its feet (in its
    // root's units, across or along the field; see HalfWidth) is made smaller to that
    // reach, so that the widest looks stand inside their cell.
    static platform::TemplateRef UnitLook(const platform::Engine& engine, MonsterType type,
                                          int level, const LookData& look,
                                          float maxHalfWidth = 0.0f);
    // How far the look's meshes reach from its root's axis across the ground (x or z), in
    // the root's units; held things (weapons, shields) left out.
    static float HalfWidth(const platform::SceneObject& root);
};

}  // namespace content
