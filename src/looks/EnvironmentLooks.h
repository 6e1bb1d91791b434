#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "looks/LookPart.h"
#include "platform/core/Template.h"

namespace looks {

// Battlefields around the 5 x 6 grid, the grid markings and the cell highlight. Props stand
// under the environment's child "Props", clear of the cells and of the line between the
// two halves.
class EnvironmentLooks {
public:
    // Cells span x -2.5..2.5 and z -0.5..6.5; the halves meet at z = 3.
    static constexpr float FIELD_HALF_WIDTH = 2.5f;
    static constexpr float FIELD_NEAR = -0.5f;
    static constexpr float FIELD_FAR = 6.5f;
    static constexpr float HALF_LINE_Z = 3.0f;

    static std::vector<platform::TemplateRef> All();
    // The world position of cell (x, y): x -2..2, y 0..5.
    static glm::vec3 CellPosition(int x, int y);
    // The part table of environment `index` (0..5: group * 3 + look).
    static LookParts Environment(int index);
};

}  // namespace looks
