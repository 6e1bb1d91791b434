#pragma once

#include <vector>

#include "platform/graphics/MeshCache.h"

namespace platform {

// A coarser stand-in for a mesh, good enough while one unit of the mesh's own space covers
// at most `maxPixelsPerUnit` pixels on screen (its silhouette then stays within half a
// pixel of the true shape).
//
// In the window's view a mesh is also not drawn finer than its triangles can show: below
// `minPixelsPerUnit` its average triangle covers fewer than MeshCache::kMinTrianglePixels,
// and a coarser step is drawn.
struct MeshStep {
    MeshRef mesh;
    float maxPixelsPerUnit = 0.0f;
    float minPixelsPerUnit = 0.0f;
};

// Finest first.
using MeshSteps = std::vector<MeshStep>;

}  // namespace platform
