#include "platform/graphics/GraphicsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/render/CameraMath.h"

namespace platform {

GraphicsSystem::~GraphicsSystem() {
    SetRenderer(nullptr);
}

void GraphicsSystem::SetRenderer(IRenderer* renderer) {
    if (renderer_ != nullptr && renderer != renderer_) {
        for (auto& [mesh, entry] : uploaded_) {
            renderer_->DestroyMesh(entry.second);
        }
    }
    uploaded_.clear();
    renderer_ = renderer;
}

int GraphicsSystem::AddOverlay(OverlayFn fn) {
    overlays_.emplace_back(nextOverlay_, std::move(fn));
    return nextOverlay_++;
}

void GraphicsSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void GraphicsSystem::Add(Drawable& drawable) {
    if (std::find(drawables_.begin(), drawables_.end(), &drawable) == drawables_.end()) {
        drawables_.push_back(&drawable);
    }
}

void GraphicsSystem::Remove(Drawable& drawable) {
    std::erase(drawables_, &drawable);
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
    uploaded_.emplace(mesh.get(), std::make_pair(mesh, handle));
    return handle;
}

void GraphicsSystem::BuildRenderList(const Camera& camera, RenderList& list, bool withOverlays) {
    BuildList(camera, list, withOverlays,
              renderer_ != nullptr ? renderer_->TargetSize({}).y : engine_->ScreenSize().y);
}

float GraphicsSystem::PixelsPerUnit(const glm::mat4& world) const {
    if (detailScale_ <= 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    const float depth = glm::dot(glm::vec3(world[3]) - detailEye_, detailForward_);
    if (depth <= 1e-3f) {
        return std::numeric_limits<float>::infinity();
    }
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                            glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                            glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
    return scale * detailScale_ / depth;
}

void GraphicsSystem::BuildList(const Camera& camera, RenderList& list, bool withOverlays,
                               int targetHeight) {
    list.Clear();
    list.camera = camera.State();
    detailEye_ = list.camera.position;
    detailForward_ = CameraMath::Forward(list.camera);
    detailScale_ = 0.0f;
    if (!camera.fullDetail && targetHeight > 0) {
        const float tanHalf = std::tan(glm::radians(list.camera.fieldOfView) * 0.5f);
        detailScale_ = static_cast<float>(targetHeight) / (2.0f * std::max(tanHalf, 1e-4f));
    }
    list.light = light;
    list.clearColour = camera.clearColour;
    // Draw() may not change the list of drawables; iterate a stable copy of the pointers.
    for (size_t i = 0; i < drawables_.size(); ++i) {
        Drawable* d = drawables_[i];
        if (d->IsActiveAndEnabled()) {
            d->Draw(list, *this);
        }
    }
    if (withOverlays) {
        for (auto& [id, fn] : overlays_) {
            fn(list);
        }
    }
}

Image GraphicsSystem::RenderToImage(const Camera& camera, glm::ivec2 size,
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
    list.camera.aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    renderer_->Render(list, target);
    Image image = renderer_->ReadPixels(target);
    renderer_->DestroyTarget(target);
    return image;
}

void GraphicsSystem::OnRender(Engine& engine) {
    if (renderer_ == nullptr || !drawing_) {
        return;
    }
    Camera* camera = Camera::Main(engine);
    if (camera == nullptr) {
        list_.Clear();
        for (auto& [id, fn] : overlays_) {
            fn(list_);
        }
    } else {
        BuildRenderList(*camera, list_);
    }
    renderer_->Render(list_);
}

}  // namespace platform
