#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlFence.h"
#include "platform/render/GlObject.h"
#include "platform/render/HandlePool.h"
#include "platform/render/IRenderer.h"
#include "platform/render/MeshBuffer.h"
#include "platform/render/MeshInstance.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/QuadStream.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

class Window;

struct RendererOptions {
    bool gles = false;  // the context is OpenGL ES 3.0 (Window::IsGles)
    glm::ivec2 windowSize{540, 960};
    // Wanted MSAA samples, lowered to what the driver offers; 0 or 1 turns it off.
    int msaaSamples = 4;
    std::string fontPath = FontAtlas::DefaultFontPath();
    // Keeps the baked font between runs (the data folder's cache); empty bakes every start.
    std::filesystem::path fontCacheFolder;
    // The font when it is being loaded already (begun before the window, so a bake runs
    // beside the driver coming up); when not valid, Create loads fontPath itself.
    std::shared_future<std::optional<FontAtlas>> font;
    // Keeps the linked shader programs' binaries between runs (ShaderProgram::Build); empty
    // compiles them every start.
    std::filesystem::path programCacheFolder;
    // Hands the mesh draws to the driver (glFlush) after about this many triangles, drawing
    // a bigger instanced run in parts; 0 never. A software renderer bins a whole frame's
    // triangles before rasterising them, a few hundred bytes each, and keeps a batch's
    // storage until it sets up a later batch in it: each batch waits for the one before it
    // to be drawn, so two are in flight and that memory stays about two batches. Its threads
    // start on a batch while the next is set up. The picture is the same.
    int64_t flushTriangles = 0;
    // What the game picks on a software renderer. The 15-against-15 window fight on llvmpipe
    // peaked about 20 MB lower than with no flush, 3 MB lower again with the wait, 3.5 MB
    // lower again with 12k batches than with 25k, and 1.8 MB lower again with 8k, now that
    // the battlefield is drawn every frame too: four batches at 540x960, 5 % slower than
    // two. 6k saved 0.2 MB more for another 10 %.
    static constexpr int64_t kSoftwareFlushTriangles = 8000;

    // What the game picks for its window: ES when the context is, the drawable's size, 4x
    // MSAA on hardware GL, and on a software renderer no MSAA but flushing batches.
    static RendererOptions ForWindow(const Window& window);
};

// The GL backend. Needs the window's context current for its whole life.
class Renderer final : public IRenderer {
public:
    // Logs and returns null when the shaders do not build. A missing font only disables
    // text (logged).
    static std::unique_ptr<Renderer> Create(const RendererOptions& options = {});
    ~Renderer() override;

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

    // Waits until the GPU has finished every command; for timing.
    void Finish() const;
    // Hands the commands given so far to the GPU (or the software rasteriser's threads)
    // without waiting for them.
    void Flush() const;
    // Triangles the last frame sent to GL, outline passes included.
    int64_t TrianglesDrawn() const { return trianglesDrawn_; }
    int MsaaSamples() const { return samples_; }
    const FontAtlas* Font() const { return font_ ? &*font_ : nullptr; }

private:
    struct ToonUniforms {
        int viewProjection, toLight, lightColour, ambient, rimColour, rimStrength, bands,
            cameraPosition;
    };
    struct OutlineUniforms {
        int viewProjection, worldPerPixel;
    };
    // Consecutive instances of one mesh, drawn with one call.
    struct InstanceRun {
        uint32_t mesh;
        uint32_t first;
        uint32_t count;
        float largest;  // biggest world size among its instances
    };
    struct QuadUniforms {
        int viewProjection, texture, font;
    };
    // A transparent world item, drawn far to near.
    struct SortItem {
        float depth;
        uint8_t kind;
        uint32_t index;
    };

    Renderer(ShaderProgram toon, ShaderProgram outline, ShaderProgram quad);

    const RenderTarget* MultisampleTarget(const glm::ivec2& size);
    void BuildInstances(const RenderList& list, const glm::vec2& viewport);
    // Hands the batch drawn so far to the driver, then waits for the one before it.
    void FlushBatch();
    void DrawInstanceRuns(const std::vector<InstanceRun>& runs);
    void DrawMeshes(const RenderList& list, const glm::mat4& viewProjection,
                    const std::vector<InstanceRun>& runs);
    void DrawOutlines(const RenderList& list, const glm::mat4& viewProjection,
                      const glm::vec2& viewport, const std::vector<InstanceRun>& runs);
    void UseMeshState();
    void ClearTo(const glm::vec4& colour);
    void BuildShadows(const RenderList& list);
    void BuildWorldQuads(const RenderList& list);
    void BuildScreenQuads(const RenderList& list, TargetHandle target, const glm::vec2& viewport);
    void AddText(std::string_view text, TextAlign align, const glm::vec3& origin,
                 const glm::vec3& axisX, const glm::vec3& axisY, const glm::vec4& colour,
                 const glm::vec4& outlineColour, float outlineWidth, QuadBatch& batch);
    void DrawQuads(QuadBatch& batch, QuadStream& stream, const glm::mat4& viewProjection);
    void CheckErrors();

    int samples_ = 0;
    glm::ivec2 windowSize_{0};
    ShaderProgram toon_;
    ShaderProgram outline_;
    ShaderProgram quad_;
    ToonUniforms toonUniforms_{};
    OutlineUniforms outlineUniforms_{};
    QuadUniforms quadUniforms_{};

    HandlePool<MeshBuffer> meshes_;
    HandlePool<RenderTarget> targets_;
    std::vector<RenderTarget> multisampleTargets_;
    std::optional<RenderTarget> windowResolve_;

    std::optional<FontAtlas> font_;
    GlTexture fontTexture_;

    QuadBatch shadowBatch_;
    QuadBatch worldBatch_;
    QuadBatch screenBatch_;
    QuadStream shadowStream_;
    QuadStream worldStream_;
    QuadStream screenStream_;
    std::vector<uint32_t> drawOrder_;
    std::vector<MeshInstance> instances_;
    std::vector<InstanceRun> meshRuns_;
    std::vector<InstanceRun> outlineRuns_;
    int64_t trianglesDrawn_ = 0;
    int64_t flushTriangles_ = 0;
    int64_t trianglesSinceFlush_ = 0;
    // The batch handed to the driver before the last (FlushBatch).
    GlFence batchFence_;
    GlBuffer instanceBuffer_;
    std::vector<SortItem> sortItems_;
    std::vector<GlyphQuad> glyphs_;
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraUp_{0, 1, 0};
    FrameStats stats_;
    bool reportedGlError_ = false;
};

}  // namespace platform
