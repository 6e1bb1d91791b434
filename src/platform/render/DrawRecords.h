#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderHandles.h"

namespace platform {

// Colours are straight (not premultiplied) RGBA in 0..1.

// Range of a RenderList's text pool.
struct TextRange {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// One opaque mesh, shaded with the toon light. Colour alpha is ignored.
struct MeshDraw {
    MeshHandle mesh;
    glm::mat4 world{1.0f};
    glm::vec4 colour{1.0f};
    float glow = 0.0f;  // adds the colour unlit on top: 0 none, 1 double bright
    bool outline = false;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    // Pixels on a 1920-tall reference screen; scales with the target's height.
    float outlineWidth = 7.0f;
    // A soft disc on the ground under this mesh's footprint. Set it on one part per model.
    bool shadow = false;
};

// A camera-facing soft round dot.
struct ParticleDraw {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // diameter in world units
    glm::vec4 colour{1.0f};
};

// Text in the world, centred on its position vertically.
struct TextDraw {
    TextRange text;
    glm::vec3 position{0.0f};
    // Used when not billboarded: the text lies in the local x-y plane, readable from -z.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool billboard = true;
    float size = 0.5f;  // line height in world units
    glm::vec4 colour{1.0f};
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // fraction of the size; 0 for none
    TextAlign align = TextAlign::Center;
};

// A filled bar in the world (health bars): background, then a fill growing from the left.
struct WorldImageDraw {
    glm::vec3 position{0.0f};  // centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool billboard = true;
    glm::vec2 size{1.0f, 0.15f};
    glm::vec4 background{0.1f, 0.1f, 0.1f, 0.85f};
    glm::vec4 fillColour{0.3f, 0.9f, 0.3f, 1.0f};
    float fill = 1.0f;     // 0..1
    float padding = 0.0f;  // border of background around the fill, world units
    float cornerRadius = 0.0f;
};

// Screen-space UI in canvas units with the origin at the top-left, y down. Drawn in the
// order added, after the world.
struct ScreenItem {
    enum class Kind : uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    glm::vec4 rect{0.0f};  // x, y, width, height
    glm::vec4 colour{1.0f};
    float cornerRadius = 0.0f;
    // Quads: horizontal fill from the left, 0..1. A textured quad shows the same share of
    // its uv (the left part of the picture, not a squeezed whole).
    float fill = 1.0f;
    // Quads: shows this target's or texture's picture tinted by colour; none for a solid quad.
    TargetHandle texture;
    // The part of the texture shown: u0, v0, u1, v1 with the origin at its top-left.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Radians, counter-clockwise as seen on screen, about the pivot (a fraction of the rect
    // from its top-left). Turns quads and text alike.
    float rotation = 0.0f;
    glm::vec2 pivot{0.5f, 0.5f};
    // Text: laid out in rect, aligned horizontally by align and centred vertically.
    TextRange text;
    float textSize = 48.0f;
    TextAlign align = TextAlign::Center;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
};

}  // namespace platform
