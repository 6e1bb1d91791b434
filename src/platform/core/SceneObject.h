#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/FrameHooks.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Component;
class Scene;
class Engine;

// A node of a scene: a name, a tag, an active flag, a transform, components and children.
// Its scene (or its parent) owns it; everybody else holds a Ref<SceneObject>.
class SceneObject final : public Object {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_.at(index); }
    // Direct child by name, or nullptr.
    SceneObject* FindChild(const std::string& name) const;
    // Any descendant by name, depth first, or nullptr.
    SceneObject* FindDescendant(const std::string& name) const;
    // A descendant by its names below this object, joined by "/" ("a/b"); empty segments are
    // skipped, so "" is this object. nullptr when a name is missing.
    SceneObject* FindPath(std::string_view path);
    bool IsDescendantOf(const SceneObject& other) const;

    // Place among the parent's children (or the scene's roots); later siblings draw on top
    // in the UI.
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    SceneObject& CreateChild(std::string name);
    // Moves this object under `parent` (nullptr: a root of its scene). With
    // `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component), FrameHooksOf<T>());
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsGoing(*c)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsGoing(*c)) {
                out.push_back(t);
            }
        }
        return out;
    }

    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_.at(index); }

    // Destroys this object and everything below it at the end of the frame, or after
    // `delay` seconds of scaled time. Until then it is still present.
    void Destroy(float delay = 0.0f);
    bool IsDestroying() const { return destroying_; }
    // The engine's HierarchyVersion at the last reparent, destroy or deletion at or below
    // this object: what holds objects found under it may skip checking them meanwhile.
    uint64_t SubtreeVersion() const { return subtreeVersion_; }

    // Keeps this object (made a root first) across scene loads.
    void DontDestroyOnLoad();

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (const auto& child : children_) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }

    static bool IsGoing(const Component& c);
    // The per-frame hooks T overrides, as bits of kUpdateHook and the others: the frame's
    // passes skip components that keep a default, so most cost the loop nothing.
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        using Hook = void (Component::*)();
        return static_cast<uint8_t>(
            (std::is_same_v<decltype(&T::OnUpdate), Hook> ? 0 : kUpdateHook) |
            (std::is_same_v<decltype(&T::OnPhysicsStep), Hook> ? 0 : kPhysicsStepHook) |
            (std::is_same_v<decltype(&T::OnLateUpdate), Hook> ? 0 : kLateUpdateHook));
    }
    void Attach(std::unique_ptr<Component> component, uint8_t frameHooks);
    void RefreshActive(bool parentActive);
    std::unique_ptr<SceneObject> DetachFromOwner();
    std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
    void MoveToScene(Scene& scene);
    // Bumps the engine's HierarchyVersion and stamps it on this object and its ancestors.
    void HierarchyChanged();

    Engine* engine_;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    uint64_t subtreeVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace platform
