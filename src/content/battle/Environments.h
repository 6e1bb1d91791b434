#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

namespace content {

// The battlefield's surroundings. A template registered as "Environment.<n>" (or
// "Decor.<n>") replaces the plain one of that index.
class Environments {
public:
    static constexpr int GROUND_COUNT = 4;
    static constexpr int DECOR_COUNT = 4;

    // Under `parent`, inactive; the level flow shows one at a time.
    static platform::SceneObject& Ground(platform::SceneObject& parent, int index);
    static platform::SceneObject& Decor(platform::SceneObject& parent, int index);
};

}  // namespace content
