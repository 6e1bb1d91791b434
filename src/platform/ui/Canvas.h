#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform::ui {

// The root of a UI tree, stretched over the screen: 1080 units wide, as tall as the screen's
// proportions make it. Canvases draw by `sortingOrder`, higher on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Canvas units; resizing keeps every element's anchored position.
    void SetSize(glm::vec2 size);
    glm::vec2 Size() const;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace platform::ui
