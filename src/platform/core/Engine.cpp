/*
 * Drives the frame and owns the life cycle of scenes, objects and components. Step runs the phases
 * in a fixed order: input and time, fixed steps, starts, updates, routines, systems, then destroys
 * and scene changes once nothing is iterating any more. Components sit in a slot table with
 * per-hook lists of slots, and RefreshComponent alone decides when one is created, activated or
 * deactivated. While createSink_ is set, new components are collected there, so a whole object or
 * scene is built before its hooks run. Destroying and loading are requests, carried out at the end
 * of a frame.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
// Engines nest like a stack: the constructor saves the previous one and the destructor puts it
// back, so they must go in the reverse order of their making.
Engine* currentEngine = nullptr;
}

Engine::Engine() : routines_(time_) {
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    // Marked loaded at once, because RefreshComponent ignores components of a scene that is not.
    persistent_->loaded_ = true;
    previous_ = currentEngine;
    currentEngine = this;
}

Engine::~Engine() {
    // Quitting: routines first (their frames may point at components), then every object
    // with its hooks, then the systems that drew or simulated them.
    routines_.StopEverything();
    for (auto& scene : scenes_) {
        // Destroy hooks may add or remove roots, so the last one is looked up afresh each time
        // until none is left.
        while (!scene->roots_.empty()) {
            DestroyNow(*scene->roots_.back());
        }
    }
    while (!persistent_->roots_.empty()) {
        DestroyNow(*persistent_->roots_.back());
    }
    scenes_.clear();
    // Staged scenes go while the request list is still whole, since unregistering their components
    // walks that list.
    DropStagedScenes(0, sceneRequests_.size());
    sceneRequests_.clear();
    systems_.clear();
    currentEngine = previous_;
}

Engine& Engine::Current() {
    if (currentEngine == nullptr) {
        throw std::logic_error("No engine is running");
    }
    return *currentEngine;
}

bool Engine::HasCurrent() {
    return currentEngine != nullptr;
}

// --- Frame -----------------------------------------------------------------------------

void Engine::Step(double realDeltaSeconds) {
    // The first scene comes in before the first frame, so that frame already shows it.
    if (scenes_.empty() && !sceneRequests_.empty() && !sceneRequests_.back().operation) {
        // Only a plain load takes this early path; with an asynchronous one newest, building waits
        // for the end of the frame.
        ProcessSceneRequests();
    }
    input_.BeginFrame();
    time_.BeginFrame(Time::ToNanos(realDeltaSeconds));
    // Systems are walked by index here and below, so one that adds another from its hook leaves no
    // dangling iterator; the new one is reached in the same pass.
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnBeginFrame(*this);
    }
    // May run no step or several in a frame. Starts come later in the frame, so a new component
    // gets its first OnUpdate before its first OnPhysicsStep.
    while (time_.NextFixedStep()) {
        RunFixedStep();
    }
    time_.EndFixedSteps();
    RunStarts();
    ForEachStarted([](Component& c) { c.OnUpdate(); }, kUpdateHook, "OnUpdate");
    routines_.ResumeFrame();
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnAnimate(*this);
    }
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnTweens(*this);
    }
    ForEachStarted([](Component& c) { c.OnLateUpdate(); }, kLateUpdateHook, "OnLateUpdate");
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnRender(*this);
    }
    // Destroying waits until after rendering, so an object destroyed during the frame keeps its
    // memory through every phase above.
    ProcessDestroys();
    ProcessSceneRequests();
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnEndFrame(*this);
    }
}

void Engine::RunFixedStep() {
    ForEachStarted([](Component& c) { c.OnPhysicsStep(); }, kPhysicsStepHook, "OnPhysicsStep");
    routines_.ResumePhysicsStep();
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnFixedStep(*this);
    }
}

void Engine::RunStarts() {
    // Starts may create components that want starting too: drain until quiet.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // Swapping empties the queue first, so an OnStart that queues more components does not
        // grow the vector being walked.
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // UnregisterComponent blanks the entry of a component that went away while it was
            // queued.
            if (c == nullptr) {
                continue;
            }
            c->startQueued_ = false;
            if (c->started_) {
                continue;
            }
            if (!c->IsActiveAndEnabled()) {
                continue;  // queued again when it is next activated
            }
            // Set before the hook, so an OnStart that throws is not run again and the component
            // still gets its updates.
            c->started_ = true;
            Guard(*c, "OnStart", [c] { c->OnStart(); });
        }
    }
}

template <class Hook>
void Engine::ForEachStarted(Hook hook, uint8_t bit, const char* name) {
    // Components added meanwhile land past `count` and wait for their start.
    std::vector<size_t>& slots = hookSlots_[HookList(bit)];
    // The count is fixed up front, and the second test in the loop covers a list that shrinks.
    // Slots of removed components stay listed, but their hook bits are 0 and they are skipped.
    size_t count = slots.size();
    for (size_t k = 0; k < count && k < slots.size(); ++k) {
        const size_t i = slots[k];
        if (i >= components_.size() || (frameHooks_[i] & bit) == 0) {
            continue;
        }
        Component* c = components_[i];
        if (c == nullptr || !c->started_ || !c->IsActiveAndEnabled()) {
            continue;
        }
        Guard(*c, name, [&] { hook(*c); });
    }
}

// Maps a hook bit to its list in hookSlots_: update 0, physics step 1, late update 2.
size_t Engine::HookList(uint8_t bit) {
    return bit == kUpdateHook ? 0 : bit == kPhysicsStepHook ? 1 : 2;
}

// A component without frame hooks lands in no list and costs nothing per frame. Slots are added in
// rising order, so hooks run in the order of registration.
void Engine::IndexHooks(size_t slot) {
    for (uint8_t bit : {kUpdateHook, kPhysicsStepHook, kLateUpdateHook}) {
        if ((frameHooks_[slot] & bit) != 0) {
            hookSlots_[HookList(bit)].push_back(slot);
        }
    }
}

void Engine::LogHookError(const Component& where, const char* hook, const std::string& what) {
    std::string object = where.owner_ != nullptr ? where.owner_->Name() : "?";
    // typeid on a reference to a polymorphic object names the actual component class, not
    // Component.
    Log::Error("Exception in " + SimpleTypeName(typeid(where)) + "." + hook + " on " + object +
               ": " + what);
}

// --- Components ------------------------------------------------------------------------

void Engine::RegisterComponent(Component& c, uint8_t frameHooks) {
    c.engineSlot_ = components_.size();
    components_.push_back(&c);
    frameHooks_.push_back(frameHooks);
    IndexHooks(c.engineSlot_);
    // Indexes already built must learn of the newcomer here, as IndexOf scans the table only the
    // first time a type is asked for.
    for (auto& [type, index] : typeIndexes_) {
        if (index.matches(c)) {
            index.members.push_back(&c);
        }
    }
}

// Builds the list for a type on first use; registering and unregistering keep it current
// afterwards. It also holds inactive, staged and dying components, which IsFindable tells apart.
const std::vector<Component*>& Engine::IndexOf(std::type_index type,
                                               bool (*matches)(const Component&)) const {
    auto it = typeIndexes_.find(type);
    if (it == typeIndexes_.end()) {
        TypeIndex index{matches, {}};
        for (Component* c : components_) {
            if (c != nullptr && matches(*c)) {
                index.members.push_back(c);
            }
        }
        it = typeIndexes_.emplace(type, std::move(index)).first;
    }
    return it->second.members;
}

// The slot is blanked instead of erased, so the slot numbers held by other components and by the
// hook lists stay right. Queues are blanked for the same reason: one of them may be in the middle
// of a walk by index.
void Engine::UnregisterComponent(Component& c) {
    if (c.engineSlot_ < components_.size() && components_[c.engineSlot_] == &c) {
        components_[c.engineSlot_] = nullptr;
        frameHooks_[c.engineSlot_] = 0;
        ++freeSlots_;
        for (auto& [type, index] : typeIndexes_) {
            if (auto it = std::find(index.members.begin(), index.members.end(), &c);
                it != index.members.end()) {
                index.members.erase(it);
            }
        }
    }
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    if (createSink_ != nullptr) {
        std::replace(createSink_->begin(), createSink_->end(), &c,
                     static_cast<Component*>(nullptr));
    }
    for (auto& request : sceneRequests_) {
        std::replace(request.stagedCreates.begin(), request.stagedCreates.end(), &c,
                     static_cast<Component*>(nullptr));
    }
}

// With a sink open the component waits for the end of construction; otherwise its hooks may run
// before this returns.
void Engine::QueueCreate(Component& c) {
    if (createSink_ != nullptr) {
        createSink_->push_back(&c);
    } else {
        RefreshComponent(c);
    }
}

// Brings a component's state in line with its flags and its object: first OnCreate, once, then
// OnActivate or OnDeactivate when the wanted state differs from activeState_. Calling it again
// without a change does nothing. Components being destroyed are left to RunDestroyHooks.
void Engine::RefreshComponent(Component& c) {
    if (c.destroying_ || !c.owner_->scene_->loaded_) {
        return;
    }
    bool inPending = createSink_ != nullptr && !c.created_ &&
                     std::find(createSink_->begin(), createSink_->end(), &c) != createSink_->end();
    if (inPending) {
        return;  // the scope's end will do it
    }
    if (!c.created_ && c.owner_->ActiveInHierarchy()) {
        // The flag goes up before the hook, so a refresh set off from inside OnCreate cannot run
        // it twice.
        c.created_ = true;
        Guard(c, "OnCreate", [&c] { c.OnCreate(); });
    }
    // OnCreate may have destroyed the component, in which case it must not be activated.
    if (!c.created_ || c.destroying_) {
        return;
    }
    bool shouldBeActive = c.IsActiveAndEnabled();
    if (shouldBeActive && !c.activeState_) {
        c.activeState_ = true;
        Guard(c, "OnActivate", [&c] { c.OnActivate(); });
        // Queued once until it starts; startQueued_ prevents a second entry when it is switched
        // off and on before its turn.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    } else if (!shouldBeActive && c.activeState_) {
        // Routines stop before OnDeactivate, so none of them outlives the active state that the
        // hook is told about.
        c.activeState_ = false;
        routines_.StopAll(c);
        Guard(c, "OnDeactivate", [&c] { c.OnDeactivate(); });
    }
}

void Engine::FlushCreates(std::vector<Component*>& pending) {
    for (size_t i = 0; i < pending.size(); ++i) {
        if (Component* c = pending[i]) {
            // Cleared before the refresh, so that a refresh which looks through a list still in
            // use no longer finds this component waiting.
            pending[i] = nullptr;
            RefreshComponent(*c);
        }
    }
    pending.clear();
}

// Only the outermost scope owns the sink. Nested ones do nothing, so everything built inside waits
// for the outer end.
Engine::ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) {
    if (engine_.createSink_ == nullptr) {
        engine_.createSink_ = &pending_;
        owner_ = true;
    }
}

Engine::ConstructionScope::~ConstructionScope() {
    if (owner_) {
        // The sink closes before the flush, or RefreshComponent would take these components for
        // still pending and skip them.
        engine_.createSink_ = nullptr;
        engine_.FlushCreates(pending_);
    }
}

bool Engine::IsFindable(const Component& c) const {
    return !c.destroying_ && c.owner_->scene_->loaded_ && c.owner_->ActiveInHierarchy();
}

// --- Scenes ----------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneFactory factory) {
    sceneRegistry_[buildIndex] = SceneEntry{std::move(name), std::move(factory)};
}

// Throws for an unknown index. The load methods call it just for that, so a bad index fails at the
// caller and not at the end of the frame.
const Engine::SceneEntry& Engine::SceneAt(int buildIndex) const {
    auto it = sceneRegistry_.find(buildIndex);
    if (it == sceneRegistry_.end()) {
        throw std::out_of_range("No scene with build index " + std::to_string(buildIndex));
    }
    return it->second;
}

// The new scene goes last in the list and so becomes the active one, without unloading the others.
Scene& Engine::CreateScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>(*this, std::move(name), buildIndex);
    scene->loaded_ = true;
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

void Engine::LoadScene(int buildIndex) {
    SceneAt(buildIndex);
    SceneRequest request;
    request.buildIndex = buildIndex;
    sceneRequests_.push_back(std::move(request));
}

void Engine::LoadScene(const std::string& name) {
    for (const auto& [index, entry] : sceneRegistry_) {
        if (entry.name == name) {
            LoadScene(index);
            return;
        }
    }
    throw std::out_of_range("No scene named " + name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    SceneAt(buildIndex);
    SceneRequest request;
    request.buildIndex = buildIndex;
    // Having an operation is what marks a request as asynchronous; ProcessSceneRequests tests for
    // it.
    request.operation = std::make_shared<AsyncOperation>();
    request.requestedFrame = time_.frameCount();
    auto op = request.operation;
    sceneRequests_.push_back(std::move(request));
    return op;
}

void Engine::ReloadActiveScene() {
    LoadScene(ActiveScene().BuildIndex());
}

Scene& Engine::ActiveScene() {
    if (scenes_.empty()) {
        throw std::logic_error("No scene is loaded");
    }
    return *scenes_.back();
}

bool Engine::HasActiveScene() const {
    return !scenes_.empty();
}

SceneObject& Engine::CreateObject(std::string name) {
    return ActiveScene().CreateObject(std::move(name));
}

// Runs the scene's factory with new components collected in a sink. Without `stage` it also runs
// all build steps and then the create hooks; with one, the components stay there and the steps are
// left for RunBuildStep, one per call.
void Engine::BuildScene(Scene& scene, int buildIndex, std::vector<Component*>* stage) {
    const SceneEntry& entry = SceneAt(buildIndex);
    std::vector<Component*>* previous = createSink_;
    std::vector<Component*> local;
    createSink_ = stage != nullptr ? stage : &local;
    try {
        entry.factory(scene);
        if (stage == nullptr) {
            // A scene loaded at once is whole before anything of it runs.
            while (!scene.buildSteps_.empty()) {
                // Taken off the queue before it runs, because a step may append further steps.
                auto step = std::move(scene.buildSteps_.front());
                scene.buildSteps_.pop_front();
                step(scene);
            }
        }
    } catch (...) {
        createSink_ = previous;
        scene.buildSteps_.clear();
        if (stage == nullptr) {
            // What was built before the failure still gets its hooks, so a broken scene comes up
            // partly filled; the caller logs the rethrown error.
            FlushCreates(local);
        }
        throw;
    }
    createSink_ = previous;
    if (stage == nullptr) {
        FlushCreates(local);
    }
}

void Engine::RunBuildStep(Scene& scene, std::vector<Component*>& stage) {
    if (scene.buildSteps_.empty()) {
        return;
    }
    auto step = std::move(scene.buildSteps_.front());
    scene.buildSteps_.pop_front();
    std::vector<Component*>* previous = createSink_;
    createSink_ = &stage;
    try {
        step(scene);
    } catch (const std::exception& e) {
        createSink_ = previous;
        // Dropping the remaining steps leaves none pending, so the scene can still come in with
        // what it has.
        scene.buildSteps_.clear();
        Log::Error("Scene " + scene.Name() + " failed to build: " + e.what());
        return;
    }
    createSink_ = previous;
}

// Frees staged scenes in [from, to) but keeps the requests themselves. No destroy hooks run, as
// components of a scene that was not loaded have not had OnCreate.
void Engine::DropStagedScenes(size_t from, size_t to) {
    // Their objects unregister from every request's creates, so those lists must stay whole
    // while the scenes go.
    for (size_t k = from; k < to && k < sceneRequests_.size(); ++k) {
        sceneRequests_[k].stagedCreates.clear();
        sceneRequests_[k].staged.reset();
    }
}

// The persistent scene is not in this list, so its objects survive a scene change.
void Engine::UnloadScenes() {
    for (auto& scene : scenes_) {
        while (!scene->roots_.empty()) {
            DestroyNow(*scene->roots_.back());
        }
    }
    scenes_.clear();
}

// Walks the requests from oldest to newest. An asynchronous one gets at most one build part per
// frame and is passed over until it may come in; a plain one comes in at once. Each arrival
// replaces the loaded scenes, drops older requests and restarts the walk, so with a waiting A and
// a plain B queued after it, B comes in and A is discarded.
void Engine::ProcessSceneRequests() {
    if (sceneRequests_.empty()) {
        return;
    }
    // Only the newest request counts, as on a real device a later load wins.
    for (size_t i = 0; i < sceneRequests_.size();) {
        SceneRequest& r = sceneRequests_[i];
        if (r.operation && r.workedFrame != time_.frameCount()) {
            if (!r.staged) {
                // Building begins on the frame after the request, so the frame that asked for
                // it (a loading screen's first) is not held up by it.
                if (r.requestedFrame == time_.frameCount() && !scenes_.empty()) {
                    ++i;
                    continue;
                }
                const SceneEntry& entry = SceneAt(r.buildIndex);
                r.staged = std::make_unique<Scene>(*this, entry.name, r.buildIndex);
                try {
                    BuildScene(*r.staged, r.buildIndex, &r.stagedCreates);
                } catch (const std::exception& e) {
                    r.staged->buildSteps_.clear();
                    Log::Error("Scene " + entry.name + " failed to build: " + e.what());
                }
                r.workedFrame = time_.frameCount();
                ++r.stepsDone;
            } else if (r.staged->PendingBuildSteps() > 0) {
                // One part a frame; the scene is held back while parts remain.
                RunBuildStep(*r.staged, r.stagedCreates);
                r.workedFrame = time_.frameCount();
                ++r.stepsDone;
            }
            // The factory counts as a part. With three steps after it, progress goes 0.9 * 1/4 =
            // 0.225, then 0.45, 0.675 and 0.9.
            const auto left = static_cast<float>(r.staged->PendingBuildSteps());
            const auto done = static_cast<float>(r.stepsDone);
            r.operation->progress = 0.9f * done / (done + left);
        }
        // A scene comes in on a frame after its last build part, once allowed.
        if (r.operation &&
            (!r.staged || r.workedFrame == time_.frameCount() ||
             r.staged->PendingBuildSteps() > 0 || !r.operation->allowSceneActivation)) {
            ++i;
            continue;
        }
        // Moved out and erased before any hook runs, as a hook may ask for another load and
        // reallocate the vector under `r`. Afterwards the indexes below `i` are exactly the older
        // requests.
        SceneRequest request = std::move(r);
        sceneRequests_.erase(sceneRequests_.begin() + static_cast<long>(i));
        UnloadScenes();
        if (request.staged) {
            // Must come before the flush, since RefreshComponent ignores components of a scene
            // that is not loaded.
            request.staged->loaded_ = true;
            scenes_.push_back(std::move(request.staged));
            FlushCreates(request.stagedCreates);
        } else {
            const SceneEntry& entry = SceneAt(request.buildIndex);
            auto scene = std::make_unique<Scene>(*this, entry.name, request.buildIndex);
            scene->loaded_ = true;
            // Added before it is built, so that ActiveScene and CreateObject already mean the new
            // scene inside the factory.
            scenes_.push_back(std::move(scene));
            try {
                BuildScene(*scenes_.back(), request.buildIndex, nullptr);
            } catch (const std::exception& e) {
                Log::Error("Scene " + entry.name + " failed to build: " + e.what());
            }
        }
        if (request.operation) {
            request.operation->progress = 1.0f;
            request.operation->isDone = true;
        }
        // A scene change drops every older request.
        DropStagedScenes(0, i);
        sceneRequests_.erase(sceneRequests_.begin(), sceneRequests_.begin() + static_cast<long>(i));
        i = 0;
    }
}

// --- Templates -------------------------------------------------------------------------

void Engine::RegisterTemplate(TemplateRef templ) {
    // The name is copied first because the next line moves the pointer away. A template registered
    // under the same name replaces the earlier one.
    std::string name = templ->name;
    templates_[name] = std::move(templ);
}

TemplateRef Engine::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

SceneObject& Engine::Instantiate(const Template& templ, SceneObject* parent) {
    // Holds back OnCreate until the template has finished building, so hooks see the complete
    // object with its children.
    ConstructionScope scope(*this);
    SceneObject& root = parent != nullptr ? parent->CreateChild(templ.name)
                                          : ActiveScene().CreateObject(templ.name);
    if (templ.build) {
        templ.build(root);
    }
    return root;
}

SceneObject& Engine::Instantiate(const Template& templ, glm::vec3 position, glm::quat rotation,
                                 SceneObject* parent) {
    // Makes the scope inside the other overload a nested one, so OnCreate already sees the
    // position and rotation set below.
    ConstructionScope scope(*this);
    SceneObject& root = Instantiate(templ, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

SceneObject& Engine::Instantiate(const std::string& templateName, SceneObject* parent) {
    TemplateRef templ = FindTemplate(templateName);
    if (!templ) {
        throw std::out_of_range("No template named " + templateName);
    }
    return Instantiate(*templ, parent);
}

// --- Finding ---------------------------------------------------------------------------

namespace {
// Visits a parent before its children. An inactive or dying object hides its whole subtree, and
// with `firstOnly` the walk ends at the first match.
void CollectTagged(SceneObject& o, const std::string& tag, std::vector<SceneObject*>& out,
                   bool firstOnly) {
    if (!o.ActiveInHierarchy() || o.IsDestroying() || (firstOnly && !out.empty())) {
        return;
    }
    if (o.Tag() == tag) {
        out.push_back(&o);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        CollectTagged(o.Child(i), tag, out, firstOnly);
    }
}
}  // namespace

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& scene : scenes_) {
        for (size_t i = 0; i < scene->RootCount() && out.empty(); ++i) {
            CollectTagged(scene->Root(i), tag, out, true);
        }
    }
    for (size_t i = 0; i < persistent_->RootCount() && out.empty(); ++i) {
        CollectTagged(persistent_->Root(i), tag, out, true);
    }
    return out.empty() ? nullptr : out.front();
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& scene : scenes_) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            CollectTagged(scene->Root(i), tag, out, false);
        }
    }
    // Persistent objects come after those of the loaded scenes; FindWithTag prefers them in the
    // same order.
    for (size_t i = 0; i < persistent_->RootCount(); ++i) {
        CollectTagged(persistent_->Root(i), tag, out, false);
    }
    return out;
}

// --- Destroying ------------------------------------------------------------------------

void Engine::Destroy(SceneObject& object, float delay) {
    if (object.destroying_) {
        return;
    }
    // Without a delay the object counts as dying from now on, though its hooks run at the end of
    // the frame. With one it lives on normally and may be queued again; entries left over once it
    // is gone find an empty reference.
    if (delay <= 0.0f) {
        object.destroying_ = true;
        object.HierarchyChanged();
    }
    destroys_.push_back({object.ref(), {}, time_.scaledNanos() + Time::ToNanos(delay)});
}

void Engine::Destroy(Component& component, float delay) {
    if (component.destroying_) {
        return;
    }
    if (delay <= 0.0f) {
        component.destroying_ = true;
    }
    // The due time is in scaled time, so a slowed game also stretches the delay.
    destroys_.push_back(
        {{}, Ref<Component>(&component), time_.scaledNanos() + Time::ToNanos(delay)});
}

void Engine::ProcessDestroys() {
    // Destroy hooks may destroy more; keep going until nothing due is left.
    bool any = true;
    while (any) {
        any = false;
        std::vector<PendingDestroy> due;
        for (size_t i = 0; i < destroys_.size();) {
            PendingDestroy& d = destroys_[i];
            // Entries whose target already went, such as a child destroyed with its parent, are
            // simply dropped.
            bool alive = d.object ? true : static_cast<bool>(d.component);
            if (!alive) {
                destroys_.erase(destroys_.begin() + static_cast<long>(i));
            } else if (d.dueNanos <= time_.scaledNanos()) {
                due.push_back(std::move(d));
                destroys_.erase(destroys_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        // Due entries were taken out of destroys_ first, because the hooks run here may push new
        // ones. Each reference is asked again, as an earlier entry may have taken this target
        // along.
        for (auto& d : due) {
            if (SceneObject* o = d.object.Get()) {
                DestroyNow(*o);
                any = true;
            } else if (Component* c = d.component.Get()) {
                DestroyNow(*c);
                any = true;
            }
        }
    }
    // Closes the gaps once they are both many and more than half: 320 free of 600 slots compacts
    // to 280, while 300 free of 700 stays. No hook loop of the frame is running at this point, so
    // slot numbers may change.
    if (freeSlots_ > 256 && freeSlots_ * 2 > components_.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < components_.size(); ++i) {
            if (components_[i] != nullptr) {
                components_[kept] = components_[i];
                frameHooks_[kept] = frameHooks_[i];
                components_[kept]->engineSlot_ = kept;
                ++kept;
            }
        }
        components_.resize(kept);
        frameHooks_.resize(kept);
        freeSlots_ = 0;
        // The hook lists hold slot numbers, which the move has just changed, so they are rebuilt.
        for (std::vector<size_t>& slots : hookSlots_) {
            slots.clear();
        }
        for (size_t i = 0; i < kept; ++i) {
            IndexHooks(i);
        }
    }
}

void Engine::RunDestroyHooks(Component& c) {
    c.destroying_ = true;
    if (c.activeState_) {
        c.activeState_ = false;
        routines_.StopAll(c);
        Guard(c, "OnDeactivate", [&c] { c.OnDeactivate(); });
    }
    // Also covers a component that was not active and so skipped the branch above.
    routines_.StopAll(c);
    // A component that had no OnCreate gets no OnDestroyed either.
    if (c.created_) {
        Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
    }
}

// Children go before the object's own components. No memory is freed here, so every hook can still
// reach the rest of the tree.
void Engine::RunDestroyHooks(SceneObject& object) {
    object.destroying_ = true;
    object.HierarchyChanged();
    for (size_t i = 0; i < object.children_.size(); ++i) {
        RunDestroyHooks(*object.children_[i]);
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        RunDestroyHooks(*object.components_[i]);
    }
}

void Engine::DestroyNow(SceneObject& object) {
    RunDestroyHooks(object);
    // Detaching hands over ownership, so the tree no longer lists the object while it and its
    // children are being freed.
    std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
    owned.reset();
}

void Engine::DestroyNow(Component& component) {
    RunDestroyHooks(component);
    SceneObject& owner = *component.owner_;
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != owner.components_.end()) {
        // Ownership moves to a local first, so erasing the entry does not free the component
        // before it is unregistered.
        std::unique_ptr<Component> owned = std::move(*it);
        owner.components_.erase(it);
        UnregisterComponent(*owned);
    }
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    // The reference is taken before the pointer is moved, and typeid on it gives the actual system
    // class. Systems run in the order added; for a second one of the same class emplace keeps the
    // first index.
    EngineSystem& ref = *system;
    systemIndex_.emplace(typeid(ref), systems_.size());
    systems_.push_back(std::move(system));
}

}  // namespace platform
