#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"

namespace platform {

class Collider;
class Engine;
class SceneObject;

// Trigger detection and ray queries over the active colliders. Colliders sign themselves
// in when they activate, so `engine.System<PhysicsSystem>()` exists whenever one is active.
//
// At each fixed step every pair of overlapping colliders of which at least one is a
// trigger is found; a pair that did not overlap at the previous step calls OnTriggerEnter
// on each active, enabled component of both objects, each side with the other's collider.
// A pair stays quiet while it overlaps and is forgotten once it separates or either
// collider is disabled, deactivated or destroyed. Pairs are reported in the creation order
// of their colliders. Positions are sampled at the step: a volume that crosses another
// entirely between two steps is not seen.
class PhysicsSystem final : public EngineSystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void OnFixedStep(Engine& engine) override;

    // Colliders on one object never meet. With this set, neither do colliders under the
    // same root object (a unit and the hit volumes of its own parts).
    void SetIgnoreWithinHierarchy(bool ignore) { ignoreWithinHierarchy_ = ignore; }
    bool IgnoresWithinHierarchy() const { return ignoreWithinHierarchy_; }

    // The nearest active collider on `layerMask` that the ray enters within `maxDistance`;
    // a collider the ray starts inside is hit at distance 0. `direction` need not be unit.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true) const;

    size_t ColliderCount() const { return colliders_.size(); }
    // Pairs overlapping as of the last step.
    size_t OverlapCount() const { return overlaps_.size(); }

private:
    friend class Collider;

    struct Entry {
        Collider* collider;
        const SceneObject* group;
        Shape shape;
        Bounds bounds;
        uint64_t id;
        bool trigger;
    };
    // A collider's place in the sweep: where it starts and ends along the sweep's axis, with
    // what the sweep looks at, so that it walks this list alone.
    struct Key {
        float min;
        float max;
        uint32_t index;
        bool trigger;
        uint64_t id;
    };
    static constexpr uint32_t kNone = 0xffffffffu;
    struct Pair {
        uint64_t first;
        uint64_t second;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Gather();
    void FindOverlaps();
    Key KeyOf(uint32_t index, int axis) const;
    // Sorts order_ along `axis`.
    void Order(int axis);
    // Adds the pair if it counts and the two overlap; `a` comes first in the sweep.
    void Consider(const Entry& a, const Entry& b);
    void Report(const std::vector<Pair>& entered);
    void Tell(Collider& receiver, Collider& other);

    Engine& engine_;
    bool ignoreWithinHierarchy_ = false;
    std::vector<Collider*> colliders_;
    // Reused from step to step so that a step allocates nothing once warmed up.
    std::vector<Entry> entries_;
    std::vector<Key> order_;
    // Positions in order_ of the triggers, in that order.
    std::vector<uint32_t> triggerOrder_;
    // The entries by their colliders' places in the last step's order.
    std::vector<uint32_t> placed_;
    size_t lastCount_ = 0;
    int lastAxis_ = -1;
    std::vector<Pair> current_;
    std::vector<Pair> entered_;
    // Sorted by collider ids.
    std::vector<Pair> overlaps_;
};

}  // namespace platform
