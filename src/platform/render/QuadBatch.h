#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

// How the quad shader fills a quad.
enum class QuadMode { Solid = 0, Texture = 1, Text = 2, Disc = 3 };

struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 shape{0.0f};   // local x, y from the centre; half width, half height
    glm::vec4 params{0.0f};  // corner radius, mode, text outline edge, disc softness
    glm::vec4 outline{0.0f};
};

struct QuadStyle {
    QuadMode mode = QuadMode::Solid;
    glm::vec4 colour{1.0f};
    float cornerRadius = 0.0f;  // in the units of the half axes
    float softness = 0.0f;      // discs: share of the radius that fades out
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec4 outline{0.0f};
    float outlineEdge = 0.5f;  // text: stored distance where the outline ends
    // The picture a Texture quad shows. Other modes read no picture (text reads the font on
    // its own unit), so they leave it 0 and join whatever run is open.
    unsigned int texture = 0;
};

// Quads gathered for one draw pass, split into runs only where the picture changes: solid,
// disc and text quads never split a run, so a screen of panels, labels and icons from one
// atlas is a single draw call. Reused frame to frame: Clear keeps the capacity.
class QuadBatch {
public:
    struct Run {
        unsigned int texture = 0;
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
    };

    void Clear();
    // A parallelogram centre +- halfX +- halfY. uvMin maps to the corner -halfX +halfY.
    void Add(const glm::vec3& centre, const glm::vec3& halfX, const glm::vec3& halfY,
             const QuadStyle& style);

    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    const std::vector<Run>& Runs() const { return runs_; }
    uint32_t QuadCount() const { return static_cast<uint32_t>(vertices_.size() / 4); }

private:
    std::vector<QuadVertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace platform
