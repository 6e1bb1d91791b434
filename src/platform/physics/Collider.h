#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Shape.h"

namespace platform {

class PhysicsSystem;

// A volume on a scene object. At each fixed step a trigger reports every other collider it
// starts to overlap (trigger or not) through OnTriggerEnter on the components of both
// objects; two colliders that are not triggers never report each other. The volume follows
// the object's world pose and scale. Enable and disable it with SetEnabled.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    // Offset of the volume's centre in the object's own frame (scaled with it).
    glm::vec3 center{0.0f};
    // 0..31; ray queries filter on it.
    int layer = 0;

    uint32_t LayerBit() const { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // The volume and its axis-aligned bounds in world space, from the pose as it is now.
    Shape WorldShape() const;
    Bounds WorldBounds() const { return BoundsOf(WorldShape()); }

    void OnActivate() final;
    void OnDeactivate() final;

protected:
    // The object's frame at the collider's centre: unit axes and the scale along each.
    struct Frame {
        glm::vec3 origin{0.0f};
        std::array<glm::vec3, 3> axes{};
        glm::vec3 scale{1.0f};
        float MaxScale() const { return glm::max(scale.x, glm::max(scale.y, scale.z)); }
    };
    virtual Shape MakeShape(const Frame& frame) const = 0;

private:
    friend class PhysicsSystem;

    static constexpr size_t kNoPlace = ~size_t{0};
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
    // Its place in the system's sweep order at the last step, if it took part.
    size_t sweepPlace_ = kNoPlace;
};

}  // namespace platform
