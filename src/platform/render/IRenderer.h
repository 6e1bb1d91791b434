#pragma once

#include <glm/vec2.hpp>

#include "platform/render/Bitmap.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderHandles.h"
#include "platform/render/RenderList.h"

namespace platform {

// A rendering backend. The GL Renderer draws; the NullRenderer only counts.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Keeps a copy of the mesh for drawing; none for a mesh without triangles.
    virtual MeshHandle CreateMesh(const Mesh& mesh) = 0;
    // Unknown or stale handles are ignored.
    virtual void DestroyMesh(MeshHandle mesh) = 0;

    // An off-screen picture of the given size (at least 1x1) with colour and depth; none
    // when it cannot be made.
    virtual TargetHandle CreateTarget(const glm::ivec2& size) = 0;
    // An image (straight alpha, top row first) uploaded once as a picture that screen items
    // show through their texture; none for an empty image. It is not drawn into; destroy it
    // with DestroyTarget.
    virtual TargetHandle CreateTexture(const Bitmap& image) = 0;
    // Only mipmap level `level` (> 0: each one halves the sides) of that picture and the
    // smaller ones: the texels the whole picture's texture holds there, so it draws the same
    // wherever it is shown no larger than itself, at a fraction of the memory.
    virtual TargetHandle CreateTextureLevel(const Bitmap& image, int level) = 0;
    virtual void DestroyTarget(TargetHandle target) = 0;
    // Size of a target or texture, or of the window's drawable for the empty handle; 0x0 if
    // unknown.
    virtual glm::ivec2 TargetSize(TargetHandle target) const = 0;

    // The window's drawable size in pixels; call it when the window changes size.
    virtual void SetWindowSize(const glm::ivec2& drawableSize) = 0;

    // Draws a frame into the target, or into the window's back buffer for the empty handle.
    // Targets keep premultiplied colour, so a transparent clear stays alpha 0 where nothing
    // is drawn.
    virtual void Render(const RenderList& list, TargetHandle target = {}) = 0;

    // The target's pixels (the window's back buffer for the empty handle: read before the
    // swap), top row first, straight alpha. Empty for an unknown target.
    virtual Bitmap ReadPixels(TargetHandle target = {}) = 0;

    virtual const FrameStats& LastFrame() const = 0;
};

}  // namespace platform
