#pragma once

#include <cstdint>

namespace platform {

// What the last Render call drew. Both backends count the same way, so headless tests see
// what a windowed frame would draw.
struct FrameStats {
    int meshDraws = 0;     // meshes with a live handle
    int outlineDraws = 0;  // of those, with the outline on
    int shadowDraws = 0;   // of those, with a blob shadow
    int particles = 0;
    int texts = 0;  // world texts that are not empty
    int worldImages = 0;
    int screenQuads = 0;
    int screenTexts = 0;  // screen texts that are not empty
    // Draws naming a destroyed or unknown mesh or target; they are left out.
    int skippedDraws = 0;
    // Triangles of the mesh draws, outline hulls included.
    int64_t triangles = 0;
    // GL draw calls issued; 0 for the null backend.
    int drawCalls = 0;
    // Times the mesh draws were handed to the driver mid-frame (RendererOptions::flushTriangles).
    int flushes = 0;

    bool operator==(const FrameStats&) const = default;
};

}  // namespace platform
