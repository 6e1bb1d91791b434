/*
 * Creates a scene's root objects and finds them by name.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because destroying the roots needs the complete SceneObject type.
Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    roots_.push_back(std::make_unique<SceneObject>(*engine_, *this, std::move(name)));
    return *roots_.back();
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_) {
        // A root already being destroyed is passed over, so a later one with its name is found.
        if (r->Name() == name && !r->IsDestroying()) {
            return r.get();
        }
    }
    return nullptr;
}

}  // namespace platform
