/*
 * Keeps the scene tree: who owns each node, which nodes are active, and when a subtree last
 * changed. A node sits in exactly one owning list, its parent's children or its scene's roots, and
 * moves between lists by being detached and pushed again. The active state is worked out from the
 * top down and passed to the engine for each component. Moves and deletions stamp a fresh engine
 * version on the node and its ancestors, so holders of found objects can tell when to look again.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

// The transform's constructor asks this object for its engine, so engine_ has to be set, and
// declared, before transform_. The new object is in no owning list yet; the caller puts it there.
SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), transform_(*this) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() {
    // Walks up through parent_, so it needs the ancestors still standing. They are: a parent
    // clears its children before its own members go.
    HierarchyChanged();
    // Children first, then own components, so nothing outlives what it hangs from.
    children_.clear();
    // Every component leaves the engine before the first one is deleted.
    for (auto& c : components_) {
        engine_->UnregisterComponent(*c);
    }
    components_.clear();
}

// Lets the lookups in the header pass over a component that is being destroyed but still sits in
// components_.
bool SceneObject::IsGoing(const Component& c) {
    return c.destroying_;
}

// The component has its owner and its place in the list before the engine hears of it. The
// reference stays good after the move, since only the pointer to the component moves.
void SceneObject::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_->RegisterComponent(c, frameHooks);
    engine_->QueueCreate(c);
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*engine_, *scene_, std::move(name));
    child->parent_ = this;
    // A child made under an inactive object starts inactive too, without a refresh, although its
    // own flag is on.
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return *children_.back();
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->Name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

// Each child's whole subtree is searched before the next child: with children A and X, an X inside
// A is found before the X beside it.
SceneObject* SceneObject::FindDescendant(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->Name() == name) {
            return c.get();
        }
        if (SceneObject* found = c->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

// Takes one segment per pass: "a//b" steps to a, skips the empty segment, then steps to b. A
// missing name makes `at` null and ends the loop.
SceneObject* SceneObject::FindPath(std::string_view path) {
    SceneObject* at = this;
    while (at != nullptr && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        if (!name.empty()) {
            at = at->FindChild(std::string(name));
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// Starts at the parent, so an object is not its own descendant.
bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &other) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

// Keeps activeInHierarchy_ equal to the object's own flag and its parent's state. When the result
// is unchanged nothing below can change either, so the walk stops; a child switched off by itself
// stops it the same way.
void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (!changed) {
        return;
    }
    // Deactivation runs children first, activation parents first.
    if (!now) {
        for (auto& child : children_) {
            child->RefreshActive(now);
        }
    }
    // Hooks may add components: walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        engine_->RefreshComponent(*components_[i]);
    }
    if (now) {
        for (size_t i = 0; i < children_.size(); ++i) {
            children_[i]->RefreshActive(now);
        }
    }
}

// Finds the owning list through parent_ and scene_, so it must run before either is changed. The
// caller receives the ownership and has to store it, or the object is deleted.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) {
        throw std::logic_error("SceneObject " + Name() + " is not owned by its parent or scene");
    }
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void SceneObject::HierarchyChanged() {
    engine_->HierarchyChanged();
    const uint64_t version = engine_->HierarchyVersion();
    for (SceneObject* o = this; o != nullptr; o = o->parent_) {
        o->subtreeVersion_ = version;
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // Parenting under itself or a descendant would close a loop that no scene owns and the upward
    // walks never leave.
    if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
        throw std::logic_error("SceneObject " + Name() + " cannot be parented under itself");
    }
    // The world pose depends on the old ancestors, so it is read before the link is cut.
    glm::vec3 position = transform_.Position();
    glm::quat rotation = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();
    // Both sides change: what stood under the old parent is gone from there.
    HierarchyChanged();
    std::unique_ptr<SceneObject> self = DetachFromOwner();
    parent_ = parent;
    HierarchyChanged();
    if (parent != nullptr) {
        if (&parent->scene() != scene_) {
            MoveToScene(parent->scene());
        }
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5. The floor keeps a
        // parent scale of zero from dividing by zero.
        glm::vec3 parentScale = parent != nullptr ? parent->transform().LossyScale() : glm::vec3(1);
        transform_.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    // Comes last, so that hooks run with the object already in its new place and pose.
    RefreshActive(parent == nullptr || parent->activeInHierarchy_);
}

// Changes only the scene pointers of the subtree; the callers move the ownership.
void SceneObject::MoveToScene(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) {
        child->MoveToScene(scene);
    }
}

void SceneObject::Destroy(float delay) {
    engine_->Destroy(*this, delay);
}

void SceneObject::DontDestroyOnLoad() {
    if (parent_ != nullptr) {
        SetParent(nullptr, true);
    }
    if (scene_ == &engine_->PersistentScene()) {
        return;
    }
    // Detaching looks in the old scene's roots, so it goes before MoveToScene; after that scene_
    // is the persistent scene.
    std::unique_ptr<SceneObject> self = DetachFromOwner();
    MoveToScene(engine_->PersistentScene());
    scene_->roots_.push_back(std::move(self));
}

}  // namespace platform

namespace platform {

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
    return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

size_t SceneObject::SiblingIndex() const {
    auto& list = Siblings();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& list = Siblings();
    size_t from = SiblingIndex();
    index = std::min(index, list.size() - 1);
    if (from == index) {
        return;
    }
    // `index` is the place after the move: taking A from A, B, C leaves B, C, and inserting at 1
    // gives B, A, C.
    std::unique_ptr<SceneObject> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size() - 1);
}

}  // namespace platform
