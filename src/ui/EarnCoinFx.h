#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"

namespace platform {
class SceneObject;
}

// Coins flying from their places on screen, each through its own waypoint, into the coin
// counter.
class EarnCoinFx : public platform::Component {
public:
    static constexpr float ANIM_TIME = 0.5f;

    platform::Ref<platform::SceneObject> target;
    std::vector<platform::Ref<platform::SceneObject>> arrPoint;
    std::vector<platform::Ref<platform::SceneObject>> coinImages;
    std::vector<glm::vec3> arrStartPos;
    std::vector<platform::Sequence> tweens;

    void Play();
};
