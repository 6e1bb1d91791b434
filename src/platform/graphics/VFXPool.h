#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace platform {

class ParticleEffect;

// The effects pool: hands out a copy of an effect template at a place and takes it back once
// it has played, so hits and blasts never allocate in a fight.
class VFXPool : public Component {
public:
    static constexpr const char* NAME = "VFXPool";
    // Effects without particles go back after this long.
    float maxLifetime = 3.0f;

    SceneObject& Spawn(const Template& effect, glm::vec3 position,
                       glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    size_t InUse() const { return inUse_.size(); }
    size_t Pooled() const;

    // The pool of the loaded scenes, or nullptr.
    static VFXPool* Find(const Engine& engine);

    void OnUpdate() override;

private:
    struct Entry {
        std::string templateName;
        Ref<SceneObject> object;
        double spawnedAt;
        // Found once at spawn: a copy's parts do not change while it plays.
        std::vector<Ref<ParticleEffect>> effects;
    };
    bool HasPlayed(const Entry& e) const;

    std::vector<Entry> inUse_;
    std::map<std::string, std::vector<Ref<SceneObject>>> free_;
};

}  // namespace platform
