#include <cmath>

#include "looks/LookCatalog.h"
#include "looks/LookPart.h"
#include "looks/PreviewEvents.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Text3D.h"

namespace content {
namespace {

// Melee on the left two columns, ranged on the right two; levels go back row by row.
constexpr float COLUMN_GAP = 1.15f;
constexpr float ROW_GAP = 1.35f;

}  // namespace

glm::vec3 AnimationTestPosition(int kind, int level) {
    const int column = kind * 2 + level % 2;
    const int row = level / 2;
    // Rows further back stand further apart, so perspective leaves them as far apart on
    // screen as the front ones.
    const auto r = static_cast<float>(row);
    return {(static_cast<float>(column) - 1.5f) * COLUMN_GAP, 0.0f, -r * ROW_GAP - r * r * 0.08f};
}

void BuildAnimationTestScene(platform::Scene& scene) {
    platform::SceneObject& ground = scene.CreateObject("Ground");
    platform::Engine& engine = ground.engine();
    if (!engine.FindTemplate(LookName(LOOK_MELEE, 0))) {
        RegisterLooks(engine);
    }
    auto& graphics = engine.System<platform::GraphicsSystem>();
    const float depth = -AnimationTestPosition(LOOK_MELEE, LOOK_LEVELS - 1).z;
    ground.transform().SetPosition({0.0f, 0.0f, -depth * 0.5f});
    ground.AddComponent<platform::MeshRenderer>(graphics.Meshes().Plane({40.0f, 40.0f}),
                                                Rgb(0xeef0e4));

    for (int kind : {LOOK_MELEE, LOOK_RANGED}) {
        for (int level = 0; level < LOOK_LEVELS; ++level) {
            platform::SceneObject& holder = scene.CreateObject(LookCardName(kind, level));
            holder.SetTag("Player");
            holder.transform().SetPosition(AnimationTestPosition(kind, level));
            engine.Instantiate(LookName(kind, level), &holder).AddComponent<PreviewEvents>();
            platform::SceneObject& label = holder.CreateChild("Label");
            label.transform().SetLocalPosition({0.0f, 0.03f, 0.5f});
            auto& text = label.AddComponent<platform::Text3D>();
            text.text = LookCardName(kind, level);
            text.size = 0.15f;
            text.colour = kind == LOOK_MELEE ? Rgb(0x3a4a8a) : Rgb(0x8a3a4a);
            text.outlineColour = Rgb(0xffffff);
            text.outlineWidth = 0.15f;
        }
    }

    // From the front and above, looking back over the rows.
    platform::SceneObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    const glm::vec3 centre(0.0f, 0.45f, -depth * 0.47f);
    cam.transform().SetPosition(centre + glm::vec3(0.0f, 12.0f, 11.5f));
    cam.transform().LookAt(centre);
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.fieldOfView = 41.0f;
    // A close-up for judging the looks: every part at full detail.
    camera.fullDetail = true;
    camera.clearColour = Rgb(0xdfe8f2);
}

}  // namespace content
