/*
 * Stands in for a drawing backend by bookkeeping alone: meshes are kept as triangle counts and
 * targets as sizes, both behind handles. Render looks each draw's handles up in those pools and
 * turns the list into frame statistics, which last until the next Render call. Pictures share the
 * target pool but carry a flag that keeps them from being rendered into.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>

#include <glm/common.hpp>

namespace platform {

NullRenderer::NullRenderer(const glm::ivec2& windowSize) : windowSize_(windowSize) {}

MeshHandle NullRenderer::CreateMesh(const Mesh& mesh) {
    // A mesh without triangles takes no slot; the zero handle it gets makes its draws count as
    // skipped.
    if (mesh.TriangleCount() == 0) {
        return {};
    }
    return MeshHandle{meshes_.Add(static_cast<int64_t>(mesh.TriangleCount()))};
}

void NullRenderer::DestroyMesh(MeshHandle mesh) {
    meshes_.Remove(mesh.id);
}

TargetHandle NullRenderer::CreateTarget(const glm::ivec2& size) {
    return TargetHandle{targets_.Add({glm::max(size, glm::ivec2(1)), false})};
}

TargetHandle NullRenderer::CreateTexture(const Bitmap& image) {
    if (image.Empty()) {
        return {};
    }
    return TargetHandle{targets_.Add({{image.Width(), image.Height()}, true})};
}

TargetHandle NullRenderer::CreateTextureLevel(const Bitmap& image, int level) {
    if (image.Empty()) {
        return {};
    }
    // Halves the size once per level and stops at one texel: a 100x40 image at level 3 is 12x5, at
    // level 6 it is 1x1. Negative levels count as 0, since a negative shift is undefined.
    const int shift = std::max(level, 0);
    return TargetHandle{targets_.Add(
        {glm::max(glm::ivec2(image.Width() >> shift, image.Height() >> shift), 1), true})};
}

void NullRenderer::DestroyTarget(TargetHandle target) {
    targets_.Remove(target.id);
}

glm::ivec2 NullRenderer::TargetSize(TargetHandle target) const {
    // The zero handle means the window. A handle that names nothing gives 0x0, which ReadPixels
    // turns into an empty bitmap.
    if (!target) {
        return windowSize_;
    }
    const Target* found = targets_.Get(target.id);
    return found != nullptr ? found->size : glm::ivec2(0);
}

void NullRenderer::SetWindowSize(const glm::ivec2& drawableSize) {
    windowSize_ = drawableSize;
}

void NullRenderer::Render(const RenderList& list, TargetHandle target) {
    // Cleared before the target is checked, so a refused frame reports zeros rather than the
    // previous frame's numbers, and it isn't counted in frames_.
    stats_ = {};
    if (target && (targets_.Get(target.id) == nullptr || targets_.Get(target.id)->picture)) {
        return;
    }
    ++frames_;
    for (const MeshDraw& draw : list.meshes) {
        const int64_t* triangles = meshes_.Get(draw.mesh.id);
        if (triangles == nullptr) {
            ++stats_.skippedDraws;
            continue;
        }
        ++stats_.meshDraws;
        // An outlined mesh is drawn a second time as its hull, so a 12-triangle box with an
        // outline counts 24.
        stats_.triangles += *triangles * (draw.outline ? 2 : 1);
        stats_.outlineDraws += draw.outline ? 1 : 0;
        stats_.shadowDraws += draw.shadow ? 1 : 0;
    }
    stats_.particles = static_cast<int>(list.particles.size());
    for (const TextDraw& text : list.texts) {
        stats_.texts += text.text.length > 0 ? 1 : 0;
    }
    stats_.worldImages = static_cast<int>(list.worldImages.size());
    for (const ScreenItem& item : list.screenItems) {
        if (item.kind == ScreenItem::Kind::Text) {
            stats_.screenTexts += item.text.length > 0 ? 1 : 0;
        } else if (item.texture && (item.texture == target || !targets_.Get(item.texture.id))) {
            // A quad is skipped when its texture is the target being rendered, which can't be read
            // and written at once, or when its handle is no longer in the pool. A quad without a
            // texture is always counted.
            ++stats_.skippedDraws;
        } else {
            ++stats_.screenQuads;
        }
    }
}

Bitmap NullRenderer::ReadPixels(TargetHandle target) {
    const glm::ivec2 size = TargetSize(target);
    if (size.x <= 0 || size.y <= 0) {
        return {};
    }
    return Bitmap(size.x, size.y);
}

}  // namespace platform
