#pragma once

#include <map>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/RenderHandles.h"
#include "records/MonsterType.h"

namespace platform {
class Camera;
class IRenderer;
}  // namespace platform

namespace content::ui {

// The pictures of the unit looks that cards and buttons show: each look is photographed once,
// the first time it is asked for, against a transparent background, and kept as a texture
// until the scene ends. Without a renderer (headless) every picture is the empty handle.
class UnitPortraits : public platform::Component {
public:
    static constexpr glm::ivec2 PICTURE_SIZE{256, 256};

    platform::TargetHandle Get(MonsterType type, int level);
    int PicturesMade() const { return static_cast<int>(made_.size()); }

    void OnDestroyed() override;

private:
    platform::Camera& StageCamera();

    std::map<std::pair<MonsterType, int>, platform::TargetHandle> made_;
    platform::IRenderer* owner_ = nullptr;
    platform::Camera* camera_ = nullptr;
};

}  // namespace content::ui
