#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace platform {

// The one engine of the process: scenes, the frame loop and the systems it drives.
//
// One frame, in order: input events; clocks; fixed steps of 0.02 s (physics-step hooks,
// physics-step routines, trigger detection); pending starts; per-frame hooks; routines;
// animators; tweens; late hooks; render; deferred destroys and scene activation. Destroys
// come last so that everything the frame touched stays valid while it runs.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; throws when there is none.
    static Engine& Current();
    static bool HasCurrent();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    // Screen size in window points (pointer positions); the headless size is the default
    // window's.
    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
    // Drawn pixels per window point: more than 1 on a high-density screen (a phone's page).
    float PixelsPerPoint() const { return pixelsPerPoint_; }
    void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0.0f ? ratio : 1.0f; }

    void Step(double realDeltaSeconds);
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // --- Scenes -------------------------------------------------------------------------
    using SceneFactory = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, std::string name, SceneFactory factory);
    // A new empty scene, loaded at once and made active (tests and tools).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    // Replaces the loaded scenes by the registered scene at the end of this frame.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Begins building the scene on the next frame, one build part a frame (Scene::AddBuildStep),
    // and holds it back until `allowSceneActivation`.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void ReloadActiveScene();
    Scene& ActiveScene();
    bool HasActiveScene() const;
    // The scene of objects kept across loads.
    Scene& PersistentScene() { return *persistent_; }

    // Bumped whenever an object is reparented, starts being destroyed or is deleted: what
    // holds objects found by path may skip checking them while it stands still.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }
    // A number no transform of this engine has had for its world matrix yet.
    uint64_t NextWorldVersion() { return ++worldVersions_; }

    // A root object of the active scene.
    SceneObject& CreateObject(std::string name);

    // --- Templates ----------------------------------------------------------------------
    void RegisterTemplate(TemplateRef templ);
    TemplateRef FindTemplate(const std::string& name) const;
    // A copy of the template under `parent` (nullptr: a root of the active scene).
    SceneObject& Instantiate(const Template& templ, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& templ, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);
    SceneObject& Instantiate(const std::string& templateName, SceneObject* parent = nullptr);

    // --- Finding ------------------------------------------------------------------------
    // The first component of type T, in creation order, on an active object of a loaded scene.
    template <class T>
    T* FindFirstComponent() const {
        for (Component* c : IndexOf(typeid(T), &IsA<T>)) {
            if (IsFindable(*c)) {
                return dynamic_cast<T*>(c);
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllComponents() const {
        std::vector<T*> out;
        for (Component* c : IndexOf(typeid(T), &IsA<T>)) {
            if (IsFindable(*c)) {
                out.push_back(dynamic_cast<T*>(c));
            }
        }
        return out;
    }
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;

    // --- Destroying ---------------------------------------------------------------------
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);

    // --- Systems ------------------------------------------------------------------------
    template <class T>
    T& System() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) {
            return static_cast<T&>(*systems_[it->second]);
        }
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systemIndex_.emplace(typeid(T), systems_.size());
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

    // Components queued while a construction scope is open get their creation hooks when
    // the outermost scope closes, so a factory can wire fields before OnCreate reads them.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
        std::vector<Component*> pending_;
        bool owner_ = false;
    };

    // Runs a hook with the engine's error boundary: an exception is logged and dropped.
    template <class F>
    void Guard(const Component& where, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogHookError(where, hook, e.what());
        } catch (...) {
            LogHookError(where, hook, "unknown exception");
        }
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        int64_t dueNanos;
    };
    struct SceneRequest {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> operation;
        std::unique_ptr<Scene> staged;
        std::vector<Component*> stagedCreates;
        int64_t requestedFrame = 0;
        int64_t workedFrame = -1;
        int stepsDone = 0;
    };
    struct SceneEntry {
        std::string name;
        SceneFactory factory;
    };

    bool IsFindable(const Component& c) const;
    template <class T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    // The live components that are a T, in the order of components_ (built on the first
    // lookup of T, then kept as components come and go): a game scene holds thousands of
    // components, and the units look up their battle context on every hit.
    const std::vector<Component*>& IndexOf(std::type_index type,
                                           bool (*matches)(const Component&)) const;
    void LogHookError(const Component& where, const char* hook, const std::string& what);

    void RegisterComponent(Component& c, uint8_t frameHooks);
    void UnregisterComponent(Component& c);
    void QueueCreate(Component& c);
    // Runs OnCreate / OnActivate / OnDeactivate as the component's state requires.
    void RefreshComponent(Component& c);
    void FlushCreates(std::vector<Component*>& pending);

    void RunFixedStep();
    static size_t HookList(uint8_t bit);
    void IndexHooks(size_t slot);
    void RunStarts();
    template <class Hook>
    void ForEachStarted(Hook hook, uint8_t bit, const char* name);
    void ProcessDestroys();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void RunDestroyHooks(SceneObject& object);
    void RunDestroyHooks(Component& component);
    void ProcessSceneRequests();
    void BuildScene(Scene& scene, int buildIndex, std::vector<Component*>* stage);
    // Runs the scene's next build part with its creates going to `stage`.
    void RunBuildStep(Scene& scene, std::vector<Component*>& stage);
    void UnloadScenes();
    // Destroys the scenes held back by requests [from, to) without running any of their hooks.
    void DropStagedScenes(size_t from, size_t to);
    const SceneEntry& SceneAt(int buildIndex) const;

    Time time_;
    Input input_;
    Random random_;
    RoutineScheduler routines_;
    glm::ivec2 screenSize_{540, 960};
    float pixelsPerPoint_ = 1.0f;
    bool quitRequested_ = false;

    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::map<int, SceneEntry> sceneRegistry_;
    std::vector<SceneRequest> sceneRequests_;

    std::map<std::string, TemplateRef> templates_;

    std::vector<Component*> components_;
    // Beside each slot of components_: the per-frame hooks it still takes.
    std::vector<uint8_t> frameHooks_;
    size_t freeSlots_ = 0;
    uint64_t hierarchyVersion_ = 0;
    uint64_t worldVersions_ = 0;
    // The slots of components_ that take each per-frame hook (update, physics step, late
    // update), in slot order; freed slots stay until the next compaction. Most components
    // of a game scene (parts, meshes, UI) take none, so the passes walk these instead.
    std::array<std::vector<size_t>, 3> hookSlots_;
    struct TypeIndex {
        bool (*matches)(const Component&);
        std::vector<Component*> members;
    };
    mutable std::map<std::type_index, TypeIndex> typeIndexes_;
    std::vector<Component*> startQueue_;
    std::vector<Component*>* createSink_ = nullptr;
    std::vector<PendingDestroy> destroys_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, size_t> systemIndex_;
    Engine* previous_ = nullptr;
};

}  // namespace platform
