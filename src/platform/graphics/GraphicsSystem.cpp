/*
 * Turns active drawables and overlays into render lists and decides which off-screen camera
 * pictures are worth drawing. A drawn frame first refreshes the pictures the last window frame
 * showed, then builds the window's list, then draws pictures first asked for during that build,
 * lets go of long unshown ones and renders the window last. The set of shown pictures links one
 * frame to the next. Every list goes through shared detail fields that must be set before the
 * drawables run, as they read them to choose their meshes.
 */
#include "platform/graphics/GraphicsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/CameraMath.h"

namespace platform {

GraphicsSystem::~GraphicsSystem() {
    // Destroys the uploaded meshes and pictures through the renderer, which must therefore still
    // be alive here.
    SetRenderer(nullptr);
}

void GraphicsSystem::SetRenderer(IRenderer* renderer) {
    // A handle means something only to the renderer that made it, so the old one destroys its
    // meshes and pictures before it is replaced.
    if (renderer_ != nullptr && renderer != renderer_) {
        for (auto& [mesh, entry] : uploaded_) {
            renderer_->DestroyMesh(entry.second);
        }
        ReleaseTargets();
    }
    uploaded_.clear();
    renderer_ = renderer;
}

int GraphicsSystem::AddOverlay(OverlayFn fn) {
    // Overlays run in the order they were added. Ids count up from 1 and are not reused, so
    // removing an old id cannot hit a newer overlay.
    overlays_.emplace_back(nextOverlay_, std::move(fn));
    return nextOverlay_++;
}

void GraphicsSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void GraphicsSystem::Add(Drawable& drawable) {
    // The slot number alone proves nothing, since it may be unset; only a slot that points back at
    // this drawable means it is listed. This makes a second Add harmless.
    if (drawable.drawSlot_ < drawables_.size() && drawables_[drawable.drawSlot_] == &drawable) {
        return;
    }
    drawable.drawSlot_ = drawables_.size();
    drawables_.push_back(&drawable);
}

void GraphicsSystem::Remove(Drawable& drawable) {
    if (drawable.drawSlot_ >= drawables_.size() || drawables_[drawable.drawSlot_] != &drawable) {
        return;
    }
    // A hole keeps the order of the rest; holes go once they are half the list (effects and
    // shots come and go many times a second).
    drawables_[drawable.drawSlot_] = nullptr;
    drawable.drawSlot_ = SIZE_MAX;
    ++drawableHoles_;
    // With 200 slots the 101st hole triggers the clean-up (202 > 200), while 64 holes or fewer are
    // left alone in a list of any length. Packing in place works because the write position never
    // passes the read position, and each survivor must learn its new slot or its later Remove
    // would miss.
    if (drawableHoles_ > 64 && drawableHoles_ * 2 > drawables_.size()) {
        size_t kept = 0;
        for (Drawable* d : drawables_) {
            if (d != nullptr) {
                d->drawSlot_ = kept;
                drawables_[kept++] = d;
            }
        }
        drawables_.resize(kept);
        drawableHoles_ = 0;
    }
}

void GraphicsSystem::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void GraphicsSystem::RemoveCamera(Camera& camera) {
    std::erase(cameras_, &camera);
    // The picture map is keyed by the camera's address, so the entry has to go before the camera
    // does.
    ReleaseTarget(camera);
}

TargetHandle GraphicsSystem::TargetOf(Camera& camera) {
    if (renderer_ == nullptr || !camera.RendersOffScreen()) {
        return {};
    }
    // A first request creates an empty entry here. A changed target size destroys the old picture
    // and makes another, so callers should ask each frame instead of keeping the handle.
    CameraTarget& entry = cameraTargets_[&camera];
    if (entry.target && entry.size == camera.targetSize) {
        return entry.target;
    }
    if (entry.target) {
        renderer_->DestroyTarget(entry.target);
    }
    // Marked undrawn, so the next off-screen pass fills it, and dated to this frame, so it gets
    // the full grace period before it can count as unshown.
    entry = CameraTarget{camera.targetSize, renderer_->CreateTarget(camera.targetSize), false,
                         drawnFrames_};
    return entry.target;
}

TargetHandle GraphicsSystem::HeldTargetOf(const Camera& camera) const {
    auto it = cameraTargets_.find(&camera);
    // A picture still held at a former size counts as none.
    return it != cameraTargets_.end() && it->second.size == camera.targetSize ? it->second.target
                                                                              : TargetHandle{};
}

void GraphicsSystem::ReleaseTarget(Camera& camera) {
    auto it = cameraTargets_.find(&camera);
    if (it == cameraTargets_.end()) {
        return;
    }
    if (renderer_ != nullptr && it->second.target) {
        renderer_->DestroyTarget(it->second.target);
    }
    cameraTargets_.erase(it);
}

void GraphicsSystem::ReleaseTargets() {
    // Needs a renderer to be set; SetRenderer calls it only while the old one is still in place.
    for (auto& [camera, entry] : cameraTargets_) {
        if (entry.target) {
            renderer_->DestroyTarget(entry.target);
        }
    }
    cameraTargets_.clear();
    shownTargets_.clear();
}

void GraphicsSystem::ReleaseUnshownTargets() {
    for (auto it = cameraTargets_.begin(); it != cameraTargets_.end();) {
        CameraTarget& entry = it->second;
        if (std::find(shownTargets_.begin(), shownTargets_.end(), entry.target) !=
            shownTargets_.end()) {
            entry.lastShown = drawnFrames_;
        }
        // A picture last shown in frame 100 survives frame 110 (a gap of 10) and is destroyed in
        // frame 111.
        if (drawnFrames_ - entry.lastShown > UNSHOWN_FRAMES_KEPT) {
            if (entry.target) {
                renderer_->DestroyTarget(entry.target);
            }
            it = cameraTargets_.erase(it);
        } else {
            ++it;
        }
    }
}

MeshHandle GraphicsSystem::Upload(const MeshRef& mesh) {
    if (renderer_ == nullptr || !mesh) {
        return {};
    }
    auto it = uploaded_.find(mesh.get());
    if (it != uploaded_.end()) {
        return it->second.second;
    }
    MeshHandle handle = renderer_->CreateMesh(*mesh);
    // The entry holds the mesh as well as its handle: the key is an address, and a freed mesh's
    // address could come back as a different mesh.
    uploaded_.emplace(mesh.get(), std::make_pair(mesh, handle));
    return handle;
}

void GraphicsSystem::BuildRenderList(const Camera& camera, RenderList& list, bool withOverlays) {
    const int height = renderer_ != nullptr ? renderer_->TargetSize({}).y : engine_->ScreenSize().y;
    const int64_t budget = camera.fullDetail ? 0 : camera.triangleBudget;
    // Without a budget the factor goes back to 1, so coarseness left by a budgeted view does not
    // carry over.
    if (budget <= 0) {
        detailBias_ = 1.0f;
    }
    // PixelsPerUnit applies the budget's factor only while this is set, which keeps it out of
    // off-screen pictures.
    wholeTriangles_ = true;
    // Triangles go about with the square of the detail: over budget, build again coarser
    // until it fits; well under it, try finer next frame if that should still fit.
    for (;;) {
        // One frame may build the list several times, so Draw methods and overlays can run more
        // than once and must not count on a single call.
        BuildList(camera, list, withOverlays, height);
        if (budget <= 0 || listTriangles_ <= budget || detailBias_ < 0.02f) {
            break;
        }
        const float fit =
            std::sqrt(static_cast<float>(budget) / static_cast<float>(listTriangles_));
        // With a budget of 100,000 and 160,000 triangles, fit is 0.79 and the factor falls to
        // 0.767, for an expected 94,000. The cap of 0.9 makes each pass at least a tenth coarser,
        // so the loop reaches its lower stop even when the meshes have nothing coarser to offer.
        detailBias_ *= std::min(0.9f, 0.97f * fit);
    }
    wholeTriangles_ = false;
    viewTriangles_ = listTriangles_;
    if (budget > 0 && detailBias_ < 1.0f) {
        const float finer = std::min(1.0f, detailBias_ * 1.05f);
        const float grown = finer / detailBias_;
        // A step of 5% means about 10% more triangles, and a further 10% is kept in hand. For a
        // budget of 100,000 the list must be under about 82,450, a gap that stops the view from
        // switching between coarser and finer every frame.
        if (static_cast<float>(listTriangles_) * grown * grown * 1.1f <
            static_cast<float>(budget)) {
            detailBias_ = finer;
        }
    }
}

float GraphicsSystem::PixelsPerUnit(const glm::mat4& world) const {
    if (detailScale_ <= 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    // Depth is measured along the view direction, not as straight distance. An origin at or behind
    // the eye gives no usable figure though part of the mesh may be in view, so it gets full
    // detail.
    const float depth = glm::dot(glm::vec3(world[3]) - detailEye_, detailForward_);
    if (depth <= 1e-3f) {
        return std::numeric_limits<float>::infinity();
    }
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                            glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                            glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
    return scale * detailScale_ * (wholeTriangles_ ? detailBias_ : 1.0f) / depth;
}

void GraphicsSystem::BuildList(const Camera& camera, RenderList& list, bool withOverlays,
                               int targetHeight) {
    list.Clear();
    listTriangles_ = 0;
    list.camera = camera.State();
    // The drawables call PixelsPerUnit from Draw, so eye, direction and scale must be in place
    // before the loop below.
    detailEye_ = list.camera.position;
    detailForward_ = CameraMath::Forward(list.camera);
    detailScale_ = 0.0f;
    if (!camera.fullDetail && targetHeight > 0) {
        const float tanHalf = std::tan(glm::radians(list.camera.fieldOfView) * 0.5f);
        // A height of 1080 at 60 degrees gives 1080 / (2 * 0.577) = 935 pixels per unit at depth
        // 1, and so 93.5 at depth 10. The floor on the tangent prevents a division by zero.
        detailScale_ = static_cast<float>(targetHeight) / (2.0f * std::max(tanHalf, 1e-4f));
    }
    list.light = light;
    list.clearColour = camera.clearColour;
    // Draw() may not change the list of drawables; iterate a stable copy of the pointers.
    for (size_t i = 0; i < drawables_.size(); ++i) {
        Drawable* d = drawables_[i];
        if (d != nullptr && d->IsActiveAndEnabled() && (camera.cullingMask & d->LayerBit()) != 0) {
            d->Draw(list, *this);
        }
    }
    if (withOverlays) {
        for (auto& [id, fn] : overlays_) {
            fn(list);
        }
    }
}

Bitmap GraphicsSystem::RenderToImage(const Camera& camera, glm::ivec2 size,
                                     std::optional<glm::vec4> clearColour) {
    if (renderer_ == nullptr) {
        return {};
    }
    TargetHandle target = renderer_->CreateTarget(size);
    if (!target) {
        return {};
    }
    RenderList list;
    // Pictures are close-ups: portraits, captures.
    BuildList(camera, list, false, 0);
    if (clearColour) {
        list.clearColour = *clearColour;
    }
    // Set after the build, which copies the camera's own state into the list; the picture's shape
    // has to win.
    list.camera.aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    renderer_->Render(list, target);
    Bitmap image = renderer_->ReadPixels(target);
    renderer_->DestroyTarget(target);
    return image;
}

void GraphicsSystem::Warm(const SceneObject& root) {
    if (renderer_ == nullptr) {
        return;
    }
    RenderList list;
    list.clearColour = glm::vec4(0.0f);
    list.camera.position = {0.0f, 0.0f, -10.0f};
    // Draw is called directly, past the active and layer checks of a normal build, so that hidden
    // objects are prepared too.
    for (MeshRenderer* m : root.GetComponentsInChildren<MeshRenderer>(true)) {
        m->Draw(list, *this);
    }
    if (list.meshes.empty()) {
        return;
    }
    // The picture is thrown away unseen, so a tiny one will do.
    TargetHandle target = renderer_->CreateTarget({16, 16});
    if (!target) {
        return;
    }
    renderer_->Render(list, target);
    renderer_->DestroyTarget(target);
}

void GraphicsSystem::RenderOffScreen(bool newOnly) {
    // The second pass of a frame adds to the count of the first.
    if (!newOnly) {
        offScreenRenders_ = 0;
    }
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Camera& camera = *cameras_[i];
        if (!camera.RendersOffScreen() || !camera.IsActiveAndEnabled()) {
            continue;
        }
        auto found = cameraTargets_.find(&camera);
        // Only a picture someone asked for is held; one let go waits to be asked again.
        if (found == cameraTargets_.end() || !found->second.target) {
            continue;
        }
        // Drawing may ask for another camera's picture and grow the map; references into an
        // unordered_map survive that, iterators may not.
        CameraTarget& entry = found->second;
        const TargetHandle target = entry.target;
        // A picture nobody looks at is not drawn; a new one is, so it never shows garbage.
        bool shown =
            std::find(shownTargets_.begin(), shownTargets_.end(), target) != shownTargets_.end();
        // An undrawn picture is drawn in either pass; one already drawn is refreshed only in the
        // first pass, and only if the last window frame showed it.
        if (entry.drawn && (newOnly || !shown)) {
            continue;
        }
        // Detail follows the picture's own height, not the window's.
        BuildList(camera, offScreenList_, false,
                  camera.detailHeight > 0 ? camera.detailHeight : camera.targetSize.y);
        offScreenList_.camera.aspect =
            static_cast<float>(camera.targetSize.x) / static_cast<float>(camera.targetSize.y);
        renderer_->Render(offScreenList_, target);
        entry.drawn = true;
        ++offScreenRenders_;
    }
}

void GraphicsSystem::OnRender(Engine& engine) {
    if (renderer_ == nullptr || !drawing_) {
        return;
    }
    // Only drawn frames count, so pictures do not age while the window is hidden.
    ++drawnFrames_;
    RenderOffScreen(false);
    Camera* camera = Camera::Main(engine);
    if (camera == nullptr) {
        list_.Clear();
        for (auto& [id, fn] : overlays_) {
            fn(list_);
        }
    } else {
        BuildRenderList(*camera, list_);
    }
    // Rebuilt from this frame's list before the release below, which spares what it names, so the
    // window's list never refers to a picture just destroyed.
    shownTargets_.clear();
    for (const ScreenItem& item : list_.screenItems) {
        if (item.texture && std::find(shownTargets_.begin(), shownTargets_.end(), item.texture) ==
                                shownTargets_.end()) {
            shownTargets_.push_back(item.texture);
        }
    }
    // Pictures first asked for by this frame's images.
    RenderOffScreen(true);
    ReleaseUnshownTargets();
    if (beforeWindowFrame_) {
        beforeWindowFrame_();
    }
    renderer_->Render(list_);
}

}  // namespace platform
