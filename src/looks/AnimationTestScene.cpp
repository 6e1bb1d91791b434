#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "looks/LookCatalog.h"
#include "looks/LookPart.h"
#include "looks/PreviewEvents.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Text3D.h"
#include "platform/render/CameraMath.h"

namespace looks {
namespace {

// The scene is laid out in the pixels of a 540x960 portrait view: a block in the top left
// stays free for the debug buttons, the looks stand in slots to its right and below it.
constexpr glm::vec2 VIEW{540.0f, 960.0f};
constexpr glm::vec2 BUTTONS_BLOCK{220.0f, 690.0f};
constexpr float PANEL_SLOT_WIDTH = 106.0f;
constexpr float PANEL_SLOT_HEIGHT = 113.0f;
constexpr float STRIP_SLOT_WIDTH = 108.0f;
// A look's feet stand this far below the top of its slot: the figure above, its name below.
constexpr float FEET_IN_SLOT = 76.0f;
constexpr float FEET_IN_STRIP_SLOT = 92.0f;

// A long lens from the front and above, so every slot shows its look at nearly one size.
constexpr glm::vec3 CAMERA_TARGET{0.0f, 0.0f, 0.0f};
constexpr float CAMERA_DISTANCE = 60.0f;
constexpr float CAMERA_PITCH = 45.0f;
constexpr float CAMERA_FOV = 12.0f;

glm::vec3 CameraPosition() {
    const float pitch = glm::radians(CAMERA_PITCH);
    return CAMERA_TARGET + CAMERA_DISTANCE * glm::vec3(0.0f, std::sin(pitch), std::cos(pitch));
}

// As Transform::LookAt turns the camera towards the target.
glm::quat CameraRotation() {
    return glm::quatLookAtLH(glm::normalize(CAMERA_TARGET - CameraPosition()),
                             glm::vec3(0.0f, 1.0f, 0.0f));
}

// Feet of the look in slot `index`, in view pixels from the top left.
glm::vec2 SlotFeet(int index) {
    const int panelColumns = static_cast<int>((VIEW.x - BUTTONS_BLOCK.x) / PANEL_SLOT_WIDTH);
    const int panelRows = static_cast<int>(BUTTONS_BLOCK.y / PANEL_SLOT_HEIGHT);
    const int stripColumns = static_cast<int>(VIEW.x / STRIP_SLOT_WIDTH);
    const float panelColumn = (VIEW.x - BUTTONS_BLOCK.x) / static_cast<float>(panelColumns);
    if (index < panelColumns * panelRows) {
        const int column = index % panelColumns;
        const int row = index / panelColumns;
        return {BUTTONS_BLOCK.x + (static_cast<float>(column) + 0.5f) * panelColumn,
                static_cast<float>(row) * PANEL_SLOT_HEIGHT + FEET_IN_SLOT};
    }
    index -= panelColumns * panelRows;
    const int stripRows =
        (2 * LOOK_LEVELS - panelColumns * panelRows + stripColumns - 1) / stripColumns;
    const float stripRow = (VIEW.y - BUTTONS_BLOCK.y) / static_cast<float>(stripRows);
    const float stripColumn = VIEW.x / static_cast<float>(stripColumns);
    const int column = index % stripColumns;
    const int row = index / stripColumns;
    return {(static_cast<float>(column) + 0.5f) * stripColumn,
            BUTTONS_BLOCK.y + static_cast<float>(row) * stripRow + FEET_IN_STRIP_SLOT};
}

}  // namespace

// Where the camera sees the slot's feet on the ground.
glm::vec3 AnimationTestPosition(int kind, int level) {
    platform::CameraState camera;
    camera.position = CameraPosition();
    camera.rotation = CameraRotation();
    camera.fieldOfView = CAMERA_FOV;
    const platform::Ray ray =
        platform::CameraMath::ScreenPointToRay(camera, SlotFeet(kind * LOOK_LEVELS + level), VIEW);
    return ray.HitGround().value_or(CAMERA_TARGET);
}

void BuildAnimationTestScene(platform::Scene& scene) {
    platform::SceneObject& ground = scene.CreateObject("Ground");
    platform::Engine& engine = ground.engine();
    if (!engine.FindTemplate(LookName(LOOK_MELEE, 0))) {
        RegisterLooks(engine);
    }
    auto& graphics = engine.System<platform::GraphicsSystem>();
    ground.transform().SetPosition(CAMERA_TARGET);
    ground.AddComponent<platform::MeshRenderer>(graphics.Meshes().Plane({40.0f, 40.0f}),
                                                Rgb(0xeef0e4));

    for (int kind : {LOOK_MELEE, LOOK_RANGED}) {
        for (int level = 0; level < LOOK_LEVELS; ++level) {
            platform::SceneObject& holder = scene.CreateObject(LookCardName(kind, level));
            holder.SetTag("Player");
            holder.transform().SetPosition(AnimationTestPosition(kind, level));
            engine.Instantiate(LookName(kind, level), &holder).AddComponent<PreviewEvents>();
            platform::SceneObject& label = holder.CreateChild("Label");
            label.transform().SetLocalPosition({0.0f, 0.03f, 0.55f});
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
    cam.transform().SetPosition(CameraPosition());
    cam.transform().LookAt(CAMERA_TARGET);
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.fieldOfView = CAMERA_FOV;
    // A close-up for judging the looks: every part at full detail.
    camera.fullDetail = true;
    camera.clearColour = Rgb(0xdfe8f2);
}

}  // namespace looks
