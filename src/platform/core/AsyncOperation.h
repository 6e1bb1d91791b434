#pragma once

namespace platform {

// Progress of a scene loading in the background: it grows with the build's parts and stops at
// 0.9 until activation is allowed; then the scene comes in at the end of a frame and the
// operation is done.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

}  // namespace platform
