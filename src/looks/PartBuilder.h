#pragma once

#include <string>

#include "looks/LookPart.h"
#include "platform/graphics/MeshCache.h"
#include "platform/graphics/MeshStep.h"

namespace platform {
class SceneObject;
}

namespace looks {

// Turns a table of parts into objects below a root, in table order (a parent comes before
// its children). Throws std::invalid_argument for an unknown parent, a parent whose scale
// would distort its children, or a name used twice.
class PartBuilder {
public:
    // Every part gets coarser steps for when it is small on screen.
    static void Build(platform::SceneObject& root, platform::MeshCache& meshes,
                      const LookParts& parts);
    static platform::MeshRef MeshOf(platform::MeshCache& meshes, const LookPart& part);
    // MeshOf's coarser stand-ins for when the part is small on screen, finest first.
    static platform::MeshSteps CoarserOf(platform::MeshCache& meshes, const LookPart& part);
    // Whether the part's object carries its size as scale.
    static bool IsScaled(Shape shape);
    // "Model/Body/ArmR": the names from below the root down to the part.
    static std::string PathOf(const LookParts& parts, const std::string& name);
    static const LookPart* Find(const LookParts& parts, const std::string& name);
};

}  // namespace looks
