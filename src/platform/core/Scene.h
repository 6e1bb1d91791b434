#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

// A loaded set of root objects. The engine owns scenes; a scene owns its roots.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    // A scene being loaded in the background is not yet loaded: nothing finds its objects.
    bool IsLoaded() const { return loaded_; }

    SceneObject& CreateObject(std::string name);
    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t index) const { return *roots_.at(index); }
    SceneObject* FindRoot(const std::string& name) const;

    // A later part of the build. A scene loaded in the background runs one part a frame, so
    // the work is spread over the frames of a loading screen; a scene loaded at once runs
    // them all before it comes in. Parts may add further parts.
    void AddBuildStep(std::function<void(Scene&)> step) { buildSteps_.push_back(std::move(step)); }
    size_t PendingBuildSteps() const { return buildSteps_.size(); }

private:
    friend class Engine;
    friend class SceneObject;

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::deque<std::function<void(Scene&)>> buildSteps_;
};

}  // namespace platform
