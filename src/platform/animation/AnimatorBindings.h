#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DeferredWrite.h"
#include "platform/core/Ref.h"

namespace platform {

class AnimatorController;
class SceneObject;

// The parts an animator moves: every track path of its controller, resolved to objects below
// the animator's object, with the pose each part had before it was first animated.
//
// A part that cannot be found is skipped without a word (looks differ in what they carry) and
// looked for again on Rebind and on each state entry. A bound part that is destroyed or moved
// out from under the animator is looked up again at once.
//
// With a deferred write set, every bound part carries it, and it is settled before a part is
// bound anew: a pose put off is written where it would have gone.
class AnimatorBindings {
public:
    enum Channel : uint8_t { POSITION = 1, ROTATION = 2, SCALE = 4 };

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        uint8_t channels = 0;  // which of the three the clip animates
    };

    void Build(const AnimatorController& controller);
    size_t Count() const { return parts_.size(); }

    // The pose writer the bound parts carry. A part that already carries another's live writer
    // keeps it, and then CanDefer() is false: two animators on one part must write in turn.
    void SetDeferredWrite(std::shared_ptr<DeferredWrite> write) { deferred_ = std::move(write); }
    bool CanDefer() const {
        return deferred_ != nullptr && !sharesParts_ && stateChannels_.size() <= 64;
    }

    // Looks every part up by its path. A part still bound to the same object keeps its rest pose.
    void Resolve(SceneObject& root);
    void RetryMissing(SceneObject& root);
    // Before each write: resolves on first use, then finds again the parts whose object was
    // destroyed or moved out from under `root`.
    void Repair(SceneObject& root);

    // The pose of every part under `state` at `clipTime`; unanimated channels hold the rest pose.
    void Sample(const AnimatorController& controller, int state, double clipTime,
                std::vector<Pose>& out) const;
    // Writes `a`, or `a` faded towards `b` by `weight`. Channels animated on the last write but
    // not on this one go back to the rest pose.
    void Write(const std::vector<Pose>& a, const std::vector<Pose>* b, float weight);
    // Stands for a Write of `state` (faded towards `next`, when not below 0) that the next
    // Write replaces before anyone looks at the parts: that Write lets go of the channels this
    // one animated too, so the parts end up as if both had been written.
    void Skip(int state, int next);

    // Puts every channel written so far back to its rest pose.
    void ReleaseAll();

    // The object bound to `path`, or nullptr (tests and tools).
    SceneObject* Target(const std::string& path) const;

private:
    struct Part {
        std::string path;
        Ref<SceneObject> target;
        bool missing = false;
        Pose rest;
        uint8_t written = 0;
    };

    void Bind(Part& part, SceneObject& root);
    void Carry(SceneObject& target);
    void SettleDeferred();

    std::vector<Part> parts_;
    std::vector<std::vector<int>> stateTracks_;        // per state: track index -> part index
    std::vector<std::vector<uint8_t>> stateChannels_;  // per state: part index -> channels
    bool resolved_ = false;
    std::shared_ptr<DeferredWrite> deferred_;
    bool sharesParts_ = false;
    uint64_t skipped_ = 0;
    // The hierarchy version at the last Repair that left every part bound as it found it.
    uint64_t repairedAt_ = 0;
    bool repaired_ = false;  // the states of the writes skipped since the last one made
};

}  // namespace platform
