#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
class Graphic;
}  // namespace platform::ui

namespace content::ui {

// Greys a kit button out while it is not interactable, so a claim that is not due reads as
// such; its colours come back when it is.
class DisabledButtonLook : public platform::Component {
public:
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Part {
        platform::Ref<platform::ui::Graphic> graphic;
        glm::vec4 colour{1.0f};
    };
    void Apply(bool enabled);

    std::vector<Part> parts_;
    bool shownEnabled_ = true;
};

}  // namespace content::ui
