#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace looks {

// What a part of a model is made of. A Joint draws nothing: it is a pivot the clips turn.
enum class Shape { Joint, Box, RoundBox, Ball, Capsule, Cylinder, Cone, Plane };

// One part of a model, written as a row of a table. Balls, cylinders and cones are unit
// meshes scaled to `size` (diameter, height, diameter), so nothing may hang below them;
// boxes, rounded boxes, capsules and planes are made at their size.
struct LookPart {
    std::string name{};
    std::string parent{};  // empty: the model's root
    Shape shape = Shape::Joint;
    glm::vec3 size{0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};     // joints and unscaled shapes only
    glm::vec4 colour{1.0f};
    float glow = 0.0f;
    bool shadow = false;
};

using LookParts = std::vector<LookPart>;

// A drawn part, as the look tables write them.
inline LookPart MeshPart(std::string name, std::string parent, Shape shape, glm::vec3 size,
                         glm::vec3 position, glm::vec4 colour, glm::vec3 rotation = glm::vec3(0.0f),
                         float glow = 0.0f) {
    return {.name = std::move(name),
            .parent = std::move(parent),
            .shape = shape,
            .size = size,
            .position = position,
            .rotation = rotation,
            .colour = colour,
            .glow = glow};
}

// A colour from 0xRRGGBB.
constexpr glm::vec4 Rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
            1.0f};
}

}  // namespace looks
