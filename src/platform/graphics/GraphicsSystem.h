#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/graphics/MeshCache.h"
#include "platform/render/IRenderer.h"
#include "platform/render/LightState.h"
#include "platform/render/RenderList.h"

namespace platform {

class Camera;
class Drawable;
class Engine;
class SceneObject;

// Turns the active drawables into the renderer's frame description each frame, and draws the
// main camera's view into the window. Without a renderer (headless) it draws nothing.
class GraphicsSystem : public EngineSystem {
public:
    explicit GraphicsSystem(Engine& engine) : engine_(&engine) {}
    ~GraphicsSystem() override;

    // Not owned; must outlive its use here. nullptr for headless runs.
    void SetRenderer(IRenderer* renderer);
    IRenderer* Renderer() const { return renderer_; }
    // Off while nothing on screen would show a frame (a hidden or minimised window).
    void SetDrawingEnabled(bool enabled) { drawing_ = enabled; }
    // Runs in each drawn frame after the off-screen pictures and the frame's list are made,
    // just before the window's frame is drawn: where the window shows the frame before, so
    // the work up to here overlaps the GPU finishing it.
    void SetBeforeWindowFrame(std::function<void()> fn) { beforeWindowFrame_ = std::move(fn); }

    MeshCache& Meshes() { return meshes_; }
    LightState light;
    // Screen-space items (UI, overlays) added after the world, each frame.
    using OverlayFn = std::function<void(RenderList&)>;
    int AddOverlay(OverlayFn fn);
    void RemoveOverlay(int id);

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    size_t DrawableCount() const { return drawables_.size() - drawableHoles_; }
    // A headless run: nothing this engine holds will ever be drawn, so what only makes
    // pictures (particles) may skip its work. The game plays the same either way.
    void SetNeverDrawn(bool neverDrawn) { neverDrawn_ = neverDrawn; }
    bool NeverDrawn() const { return neverDrawn_; }

    // Active cameras; those with a target size draw off-screen before the window's camera,
    // in each frame after one whose screen showed their picture (and once when new). A camera
    // that goes off lets its picture go.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // The camera's off-screen picture, made (or remade for a new size) on first use; empty
    // without a renderer or a target size. One made while the window's frame is built is
    // drawn before that frame.
    TargetHandle TargetOf(Camera& camera);
    void ReleaseTarget(Camera& camera);
    // The camera's picture if one is held now, without making one.
    TargetHandle HeldTargetOf(const Camera& camera) const;
    // Drawn frames after which a picture no window frame has shown is let go; asked for
    // again, it is made and drawn anew.
    static constexpr int UNSHOWN_FRAMES_KEPT = 10;
    // Off-screen pictures held now.
    int TargetsHeld() const { return static_cast<int>(cameraTargets_.size()); }
    // Off-screen pictures drawn in the last frame.
    int OffScreenRenders() const { return offScreenRenders_; }

    // The renderer's handle for this mesh, uploading it on first use.
    MeshHandle Upload(const MeshRef& mesh);

    // What the camera would draw this frame into the window.
    void BuildRenderList(const Camera& camera, RenderList& list, bool withOverlays = true);
    // While a list is built: the pixels one unit of a mesh drawn with this world matrix
    // covers on screen (along its largest axis, at the depth of its origin), to pick its
    // detail. Infinite for close-ups and off-screen pictures, which keep full detail.
    float PixelsPerUnit(const glm::mat4& world) const;
    // While the window's view is built: meshes also drop detail their triangles are too
    // small to show (off-screen pictures and close-ups keep theirs).
    bool WholeTriangles() const { return wholeTriangles_; }
    // Mesh drawables report the triangles they add to the list being built.
    void CountTriangles(size_t triangles) { listTriangles_ += static_cast<int64_t>(triangles); }
    // The meshes' triangles in the last window view, and the detail factor its
    // camera's triangle budget left (1: none taken off).
    int64_t ViewTriangles() const { return viewTriangles_; }
    float DetailBias() const { return detailBias_; }
    // Draws the camera's view off-screen; `clearColour` replaces the camera's (transparent
    // for cut-out pictures). Empty without a renderer.
    Bitmap RenderToImage(const Camera& camera, glm::ivec2 size,
                         std::optional<glm::vec4> clearColour = std::nullopt);
    const RenderList& LastFrame() const { return list_; }
    // Uploads the meshes of every mesh renderer under `root` (active or not, started or not)
    // and draws them once off-screen, so the first frame that shows them has neither uploads
    // nor shader work left. Nothing without a renderer.
    void Warm(const SceneObject& root);

    void OnRender(Engine& engine) override;

private:
    // targetHeight 0 keeps every mesh at full detail.
    void BuildList(const Camera& camera, RenderList& list, bool withOverlays, int targetHeight);

    Engine* engine_;
    IRenderer* renderer_ = nullptr;
    bool drawing_ = true;
    std::function<void()> beforeWindowFrame_;
    MeshCache meshes_;
    std::vector<Drawable*> drawables_;
    size_t drawableHoles_ = 0;
    bool neverDrawn_ = false;
    std::unordered_map<const Mesh*, std::pair<MeshRef, MeshHandle>> uploaded_;
    struct CameraTarget {
        glm::ivec2 size{0, 0};
        TargetHandle target;
        bool drawn = false;
        int64_t lastShown = 0;  // drawn frame that last showed it (or made it)
    };
    // `newOnly`: just the pictures not drawn yet.
    void RenderOffScreen(bool newOnly);
    void ReleaseTargets();
    void ReleaseUnshownTargets();

    std::vector<Camera*> cameras_;
    std::unordered_map<const Camera*, CameraTarget> cameraTargets_;
    // Pictures the last window frame showed.
    std::vector<TargetHandle> shownTargets_;
    int offScreenRenders_ = 0;
    int64_t drawnFrames_ = 0;
    std::vector<std::pair<int, OverlayFn>> overlays_;
    int nextOverlay_ = 1;
    RenderList list_;
    RenderList offScreenList_;
    glm::vec3 detailEye_{0.0f};
    glm::vec3 detailForward_{0.0f, 0.0f, 1.0f};
    float detailScale_ = 0.0f;  // pixels per unit at depth 1; 0 for full detail
    bool wholeTriangles_ = false;
    int64_t listTriangles_ = 0;
    int64_t viewTriangles_ = 0;
    // Scales the window view's pixels per unit to keep its camera's triangle budget; kept
    // from frame to frame, so a steady view is built once a frame.
    float detailBias_ = 1.0f;
};

}  // namespace platform
