#pragma once

#include <glm/vec2.hpp>

// A screen element that takes pointer hits, so a press on it does not reach the battlefield.
class UIHitArea {
public:
    virtual ~UIHitArea() = default;
    // `screenPoint` in window pixels from the top-left corner.
    virtual bool HitTest(glm::vec2 screenPoint) const = 0;
};
