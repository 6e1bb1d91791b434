#pragma once

#include "platform/render/HandlePool.h"
#include "platform/render/IRenderer.h"

namespace platform {

// Headless backend: keeps handles and counts what each frame would draw, draws nothing.
// Its pictures are fully transparent.
class NullRenderer final : public IRenderer {
public:
    explicit NullRenderer(const glm::ivec2& windowSize = {540, 960});

    MeshHandle CreateMesh(const Mesh& mesh) override;
    void DestroyMesh(MeshHandle mesh) override;
    TargetHandle CreateTarget(const glm::ivec2& size) override;
    TargetHandle CreateTexture(const Bitmap& image) override;
    TargetHandle CreateTextureLevel(const Bitmap& image, int level) override;
    void DestroyTarget(TargetHandle target) override;
    glm::ivec2 TargetSize(TargetHandle target) const override;
    void SetWindowSize(const glm::ivec2& drawableSize) override;
    void Render(const RenderList& list, TargetHandle target = {}) override;
    Bitmap ReadPixels(TargetHandle target = {}) override;
    const FrameStats& LastFrame() const override { return stats_; }

    int FramesRendered() const { return frames_; }

private:
    HandlePool<int64_t> meshes_;  // triangle counts
    struct Target {
        glm::ivec2 size;
        bool picture;  // a texture: not drawn into
    };

    HandlePool<Target> targets_;
    glm::ivec2 windowSize_;
    FrameStats stats_;
    int frames_ = 0;
};

}  // namespace platform
