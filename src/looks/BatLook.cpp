/*
 * Builds the bat from primitive shapes hung on a small tree of joints, gives it one looping flight
 * clip, and wraps both in a template. Parts() is the single source of the shape: Template() builds
 * objects from that list, and Controller() reads the joints' paths and rest rotations from the
 * same list, so the clip and the model agree. Helpers append the mirrored wings, the eyes and the
 * ears to the list, finding their joints by name. A joint renamed in one place must therefore be
 * renamed in the helper calls and in the clip too.
 */
#include "looks/BatLook.h"

#include <memory>
#include <string>

#include "looks/LookCatalog.h"
#include "looks/PartBuilder.h"
#include "looks/PartNames.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/graphics/GraphicsSystem.h"

namespace looks {
namespace {

const glm::vec4 FUR = Rgb(0x5e3c96);
const glm::vec4 FUR_DARK = Rgb(0x43286e);
const glm::vec4 BELLY = Rgb(0xb89ae6);
const glm::vec4 WING = Rgb(0x3a2460);
const glm::vec4 WING_BONE = Rgb(0x7a5ab8);
const glm::vec4 EAR_INSIDE = Rgb(0xff9ec4);
const glm::vec4 EYE_WHITE = Rgb(0xffffff);
const glm::vec4 PUPIL = Rgb(0x1c1428);
const glm::vec4 BLUSH = Rgb(0xff8fb0);
const glm::vec4 FANG = Rgb(0xfffbf0);
const glm::vec4 FEET = Rgb(0xffc46a);

// Facing -z (towards the player); the whole model tips back so the face looks up at a
// camera above and behind the grid.
constexpr float TILT_DEGREES = 38.0f;
// Set on the "Model" joint alone, so sizes and offsets below are in unscaled units: the 0.5 wide
// torso comes out 0.5 * 1.45 = 0.725 wide.
constexpr float MODEL_SCALE = 1.45f;

// A wing hanging from its shoulder joint: a bone rising outwards along the top, three
// flattened lobes under it for the scalloped edge, and a claw at the bone's end.
void Wing(LookParts& out, const std::string& joint, float side) {
    // The side multiplies every x offset and every roll about z, which mirrors the wing: the bone
    // sits at x 0.25 rolled -70 degrees on the right, and at -0.25 rolled +70 on the left.
    const float s = side;
    out.push_back(MeshPart(joint + "Bone", joint, Shape::Capsule, {0.05f, 0.5f, 0.05f},
                           {s * 0.25f, 0.11f, -0.005f}, WING_BONE, {0.0f, 0.0f, s * -70.0f}));
    out.push_back(MeshPart(joint + "Inner", joint, Shape::Ball, {0.32f, 0.3f, 0.035f},
                           {s * 0.13f, 0.0f, 0.01f}, WING, {0.0f, 0.0f, s * -10.0f}));
    out.push_back(MeshPart(joint + "Middle", joint, Shape::Ball, {0.3f, 0.24f, 0.035f},
                           {s * 0.3f, 0.05f, 0.01f}, WING, {0.0f, 0.0f, s * -20.0f}));
    out.push_back(MeshPart(joint + "Outer", joint, Shape::Ball, {0.24f, 0.18f, 0.035f},
                           {s * 0.44f, 0.11f, 0.01f}, WING, {0.0f, 0.0f, s * -35.0f}));
    out.push_back(MeshPart(joint + "Claw", joint, Shape::Cone, {0.06f, 0.09f, 0.06f},
                           {s * 0.49f, 0.21f, -0.005f}, WING_BONE, {0.0f, 0.0f, s * -25.0f}));
}

// The layers are stacked towards -z so none is swallowed by the one behind it. Centre minus half
// depth puts the white's front at -0.245, the pupil's at -0.265 and the shine's at -0.277. The
// small x offsets carry `side`, so both eyes mirror each other.
void Eye(LookParts& out, const std::string& name, float side) {
    const float x = side * 0.105f;
    out.push_back(MeshPart(name, PART_BODY, Shape::Ball, {0.19f, 0.21f, 0.09f}, {x, 0.06f, -0.2f},
                           EYE_WHITE));
    out.push_back(MeshPart(name + "Pupil", PART_BODY, Shape::Ball, {0.12f, 0.14f, 0.06f},
                           {x + side * 0.008f, 0.045f, -0.235f}, PUPIL));
    out.push_back(MeshPart(name + "Shine", PART_BODY, Shape::Ball, {0.05f, 0.05f, 0.03f},
                           {x - side * 0.025f, 0.09f, -0.262f}, EYE_WHITE, glm::vec3(0.0f), 0.8f));
    out.push_back(MeshPart(name + "Spark", PART_BODY, Shape::Ball, {0.022f, 0.022f, 0.02f},
                           {x + side * 0.03f, 0.015f, -0.262f}, EYE_WHITE, glm::vec3(0.0f), 0.8f));
}

// Needs no side: the meshes are centred on the joint, and the lean of 22 degrees to either side
// comes from the joint's own rotation in Parts().
void Ear(LookParts& out, const std::string& joint) {
    out.push_back(MeshPart(joint + "Outer", joint, Shape::Cone, {0.16f, 0.24f, 0.1f},
                           {0.0f, 0.1f, 0.0f}, FUR));
    out.push_back(MeshPart(joint + "Inside", joint, Shape::Cone, {0.09f, 0.15f, 0.04f},
                           {0.0f, 0.08f, -0.045f}, EAR_INSIDE));
}

}  // namespace

// Joints without a shape come first, each parent ahead of its children, then the meshes that hang
// from them. Mesh positions are relative to their joint, so swinging a wing joint carries its
// whole wing along.
LookParts BatLook::Parts() {
    LookParts out{
        {.name = PART_MODEL,
         .rotation = {TILT_DEGREES, 0.0f, 0.0f},
         .scale = glm::vec3(MODEL_SCALE)},
        {.name = PART_BODY, .parent = PART_MODEL},
        {.name = PART_WING_L, .parent = PART_BODY, .position = {-0.2f, 0.04f, 0.02f}},
        {.name = PART_WING_R, .parent = PART_BODY, .position = {0.2f, 0.04f, 0.02f}},
        {.name = "EarL",
         .parent = PART_BODY,
         .position = {-0.13f, 0.19f, 0.0f},
         .rotation = {0.0f, 0.0f, 22.0f}},
        {.name = "EarR",
         .parent = PART_BODY,
         .position = {0.13f, 0.19f, 0.0f},
         .rotation = {0.0f, 0.0f, -22.0f}},
    };
    out.push_back(
        MeshPart("Torso", PART_BODY, Shape::Ball, {0.5f, 0.48f, 0.44f}, glm::vec3(0.0f), FUR));
    out.push_back(MeshPart("Belly", PART_BODY, Shape::Ball, {0.3f, 0.26f, 0.1f},
                           {0.0f, -0.1f, -0.18f}, BELLY));
    out.push_back(MeshPart("Tuft", PART_BODY, Shape::Cone, {0.08f, 0.1f, 0.08f},
                           {0.0f, 0.25f, -0.02f}, FUR_DARK, {0.0f, 0.0f, 12.0f}));
    Eye(out, "EyeL", -1.0f);
    Eye(out, "EyeR", 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0.0f ? "L" : "R";
        out.push_back(MeshPart("Cheek" + s, PART_BODY, Shape::Ball, {0.08f, 0.045f, 0.02f},
                               {side * 0.17f, -0.035f, -0.19f}, BLUSH));
        // Turned half round about x, so the cone's tip points down.
        out.push_back(MeshPart("Fang" + s, PART_BODY, Shape::Cone, {0.045f, 0.07f, 0.04f},
                               {side * 0.035f, -0.085f, -0.215f}, FANG, {180.0f, 0.0f, 0.0f}));
        out.push_back(MeshPart("Foot" + s, PART_BODY, Shape::Ball, {0.08f, 0.06f, 0.08f},
                               {side * 0.08f, -0.24f, 0.0f}, FEET));
    }
    Wing(out, PART_WING_L, -1.0f);
    Wing(out, PART_WING_R, 1.0f);
    Ear(out, "EarL");
    Ear(out, "EarR");
    return out;
}

platform::AnimatorControllerRef BatLook::Controller() {
    using platform::ProceduralClips;
    const LookParts parts = Parts();
    // The swings start from the joint's rest rotation, which keeps the ears' 22 degree lean while
    // they move. The name must be in Parts(), since the found part is dereferenced directly.
    auto rest = [&parts](const char* name) {
        return platform::Transform::FromEuler(PartBuilder::Find(parts, name)->rotation);
    };
    auto path = [&parts](const char* name) { return PartBuilder::PathOf(parts, name); };
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};

    // A whole number of beats fits the loop, 3 in 1.0, so the wings are back where they began when
    // the clip wraps. A fractional count would make them jump there.
    auto clip = std::make_shared<platform::AnimationClip>(FLY, FLY_LENGTH, true);
    // The wings beat about the body's forward axis, mirrored; the ears follow a little late.
    ProceduralClips::Swing(*clip, path(PART_WING_L), rest(PART_WING_L), forward, FLAP_DEGREES, 0.0f,
                           WING_BEATS);
    // Both wings turn about the same axis, so the right one needs the opposite sign to rise and
    // fall together with the left.
    ProceduralClips::Swing(*clip, path(PART_WING_R), rest(PART_WING_R), forward, -FLAP_DEGREES,
                           0.0f, WING_BEATS);
    ProceduralClips::Swing(*clip, path("EarL"), rest("EarL"), forward, 6.0f, 0.2f, WING_BEATS);
    ProceduralClips::Swing(*clip, path("EarR"), rest("EarR"), forward, -6.0f, 0.2f, WING_BEATS);
    // Moves "Body" about the zero position it has in Parts(), taking face, wings and ears with it.
    // The tilt and scale sit on "Model" above and stay untouched by the clip.
    ProceduralClips::Bob(*clip, path(PART_BODY), glm::vec3(0.0f), {0.0f, BOB_HEIGHT, 0.0f});

    auto controller = std::make_shared<platform::AnimatorController>(BAT_LOOK);
    controller->AddState(FLY, clip);
    return controller;
}

platform::TemplateRef BatLook::Template() {
    // Parts and controller are made once and shared by the template's instances through the
    // captured pointers, so the build function holds no copy of the list.
    auto parts = std::make_shared<const LookParts>(Parts());
    platform::AnimatorControllerRef controller = Controller();
    return platform::MakeTemplate(BAT_LOOK, [parts, controller](platform::SceneObject& root) {
        PartBuilder::Build(root, root.engine().System<platform::GraphicsSystem>().Meshes(), *parts);
        root.AddComponent<platform::Animator>(controller);
    });
}

}  // namespace looks
