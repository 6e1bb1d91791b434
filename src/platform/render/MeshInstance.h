#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace platform {

// Per-draw data streamed next to the mesh, so every draw of one mesh is a single
// instanced call. Attribute locations 3 to 12.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 normalMatrix[3]{};  // columns, xyz used
    glm::vec4 colourGlow{1.0f};   // rgb colour, glow in a
    glm::vec4 outlineColour{0.0f};
    glm::vec4 outlineWidth{0.0f};  // pixels in x
};

}  // namespace platform
