/*
 * Builds a character as a flat list of named parts, where each part names its parent and is placed
 * in that parent's space. The constructor stores the build and palette, then lays down joints,
 * limbs, torso, head and face; the decorating methods afterwards append parts to the same list or
 * edit and remove earlier ones by name. Left is -x, up is +y and the face looks along +z, with
 * most sizes taken as fractions of the build. Weapons are modelled along the weapon joint's +y,
 * and the skeleton turns that joint to suit the pose. Order matters where a method looks parts up:
 * the eyes and hands must still be in the list when a mask, blank face or gauntlets change them.
 */
#include "looks/Figure.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/trigonometric.hpp>

#include "looks/LookNames.h"
#include "looks/PartNames.h"

namespace looks {
namespace {

const glm::vec4 WHITE = Rgb(0xffffff);
const glm::vec4 DARK = Rgb(0x231c2e);

// A pivot without size or colour of its own: other parts hang from it by name, so turning or
// moving the joint carries them along. Rotations are in degrees about x, y and z.
LookPart Joint(std::string name, std::string parent, glm::vec3 position,
               glm::vec3 rotation = glm::vec3(0.0f)) {
    return {.name = std::move(name),
            .parent = std::move(parent),
            .shape = Shape::Joint,
            .position = position,
            .rotation = rotation};
}

// Left and right copies of a piece: `make(suffix, side)` with side -1 for the left.
template <class Make>
void Pair(Figure& f, Make make) {
    // The side doubles as a mirror factor: a piece multiplies its x offset, and any turn that must
    // be mirrored, by it. With an offset of x * 0.2 the left copy lands at -0.2 and the right at
    // 0.2. A value left unmultiplied is the same on both sides.
    f.Add(make("L", -1.0f));
    f.Add(make("R", 1.0f));
}

}  // namespace

// Skeleton reads both members, so they have to be set before it runs; the initialiser list ensures
// that.
Figure::Figure(const FigureBuild& build, const FigurePalette& palette)
    : build_(build), palette_(palette) {
    Skeleton();
}

// Names are not checked for duplicates. A second part with the same name is simply appended; Part
// would then find the earlier one, while Remove would erase both. Adding may also move the stored
// parts, so do not keep a reference from Part across a call to Add.
void Figure::Add(LookPart part) {
    parts_.push_back(std::move(part));
}

// Returns the first part with this name, for editing in place. A missing name throws, so a
// decoration used after its target was removed fails loudly instead of changing nothing. The
// reference is good only until the list is next added to or erased from.
LookPart& Figure::Part(const std::string& name) {
    auto it = std::find_if(parts_.begin(), parts_.end(),
                           [&](const LookPart& p) { return p.name == name; });
    if (it == parts_.end()) {
        throw std::invalid_argument("figure has no part " + name);
    }
    return *it;
}

// Erases all parts with this name and does nothing when there are none. Callers lean on that: the
// cheeks exist only if the palette asks for them, and two face decorations may both drop the eye
// highlights. Children of a removed part stay in the list, still naming it as parent.
void Figure::Remove(const std::string& name) {
    std::erase_if(parts_, [&](const LookPart& p) { return p.name == name; });
}

// Follows from the head ball in Skeleton: centred at 0.44 of the head size and 0.92 high, it ends
// at 0.44 + 0.46 = 0.9. Change the ball and this must change with it, or hats and sprouts will
// float or sink.
float Figure::HeadTop() const {
    return build_.head * 0.9f;
}
// The head ball is 0.9 deep, so its front is at 0.45; this is nine tenths of that, slightly under
// the surface, so that a beak or bill placed from here starts inside the head and shows no gap.
float Figure::FaceZ() const {
    return build_.head * 0.405f;
}
// Shared by the eyes, the mask window and the sunglasses, so that they stay on one line when this
// height is changed.
float Figure::EyeY() const {
    return build_.head * 0.46f;
}

// `x` is the side, -1 or 1, not a distance. The highlight's extra 0.025 is not multiplied by it,
// so both highlights shift the same way, as under one light: they sit at -0.165 and 0.215 of the
// head size, not mirrored.
void Figure::AddEye(const char* side, float x) {
    const float h = build_.head;
    const std::string s = side;
    Add(MeshPart("Eye" + s, PART_HEAD, Shape::Ball, glm::vec3(0.14f, 0.19f, 0.09f) * h,
                 {x * 0.19f * h, EyeY(), 0.37f * h}, palette_.eyes));
    Add(MeshPart("EyeShine" + s, PART_HEAD, Shape::Ball, glm::vec3(0.055f * h),
                 {x * 0.19f * h + 0.025f * h, EyeY() + 0.045f * h, 0.41f * h}, WHITE));
}

// The model joint stands on the ground; hips and body joint sit at leg length above it, and head
// and arms hang from the body. Limb meshes are separate parts below their joints, offset so that
// the joint is the point they turn about. A parent is added before the parts that name it.
void Figure::Skeleton() {
    const FigureBuild& b = build_;
    const FigurePalette& p = palette_;
    const float l = b.legLength;
    const float w = b.bodyWidth;
    const float hb = b.bodyHeight;
    const float h = b.head;
    const float a = b.armLength;
    const float aw = b.armWidth;

    Add(Joint(PART_MODEL, "", {0.0f, 0.0f, 0.0f}));
    Pair(*this, [&](const std::string& s, float x) {
        return Joint(PART_LEG + s, PART_MODEL, {x * w * 0.24f, l, 0.0f});
    });
    Pair(*this, [&](const std::string& s, float) {
        return MeshPart(PART_LEG + s + "Mesh", PART_LEG + s, Shape::Capsule,
                        {b.legWidth, l + b.legWidth * 0.5f, b.legWidth},
                        {0.0f, -l * 0.5f + b.legWidth * 0.2f, 0.0f}, p.legs);
    });
    // The foot is 0.07 high and centred 0.035 above the end of the leg, so its sole is at leg
    // length below the hip, exactly on the model's ground plane. It is shifted towards +z so that
    // the toes point forward.
    Pair(*this, [&](const std::string& s, float) {
        return MeshPart("Foot" + s, PART_LEG + s, Shape::RoundBox,
                        {b.legWidth * 1.3f, 0.07f, b.legWidth * 1.7f},
                        {0.0f, -l + 0.035f, b.legWidth * 0.25f}, p.feet);
    });

    // The body's origin is at the hips, not at the middle of the torso. Clothes can therefore give
    // heights as a share of bodyHeight, 0 being the hips and 1 the top of the torso, and negative
    // values reach down over the legs.
    Add(Joint(PART_BODY, PART_MODEL, {0.0f, l, 0.0f}));
    LookPart torso = MeshPart("Torso", PART_BODY, Shape::RoundBox, {w, hb, b.bodyDepth},
                              {0.0f, hb * 0.5f, 0.0f}, p.body);
    // The torso is the only part for which this code sets the shadow flag itself.
    torso.shadow = true;
    Add(torso);

    // The neck is at 0.92 of the body height, below the torso's top, and the head ball reaches a
    // further 0.02 of its size below that. The overlap hides the joint between the two.
    Add(Joint(PART_HEAD, PART_BODY, {0.0f, hb * 0.92f, 0.0f}));
    Add(MeshPart("HeadMesh", PART_HEAD, Shape::Ball, {h, h * 0.92f, h * 0.9f},
                 {0.0f, h * 0.44f, 0.0f}, p.head));
    AddEye("L", -1.0f);
    AddEye("R", 1.0f);
    if (p.cheeks) {
        Pair(*this, [&](const std::string& s, float x) {
            return MeshPart("Cheek" + s, PART_HEAD, Shape::Ball, glm::vec3(0.12f, 0.07f, 0.04f) * h,
                            {x * 0.3f * h, 0.33f * h, 0.3f * h}, p.blush);
        });
    }

    // The arm's centre lies 0.3 arm widths outside the torso while half the arm is 0.5 wide, so
    // 0.2 of a width stays buried. With a body 0.4 wide and an arm of 0.1, the shoulder is at 0.23
    // and the arm's inner edge at 0.18, inside the torso's side at 0.2.
    const glm::vec3 shoulder(w * 0.5f + aw * 0.3f, hb * 0.82f, 0.0f);
    Add(Joint(PART_ARM_L, PART_BODY, {-shoulder.x, shoulder.y, 0.0f}, {-10.0f, 0.0f, -14.0f}));
    Add(MeshPart("ArmLMesh", PART_ARM_L, Shape::Capsule, {aw, a, aw},
                 {0.0f, -a * 0.5f + aw * 0.3f, 0.0f}, p.arms));
    Add(MeshPart("HandL", PART_ARM_L, Shape::Ball, glm::vec3(aw * 1.3f),
                 {0.0f, -a + aw * 0.35f, 0.0f}, p.hands));

    if (b.longReach) {
        // The stretching arm: the driver moves "Hand" along the shoulder's z and sets the
        // arm between shoulder and hand, its z scale = hand distance (a one-unit arm).
        const float rest = b.reachRest;
        // This branch replaces the whole usual right arm and returns early, so `ranged` has no
        // effect on such a build. It still supplies the right arm joint, "HandR" and the weapon
        // joint, the names that pads, gauntlets and weapons rely on.
        Add(Joint(PART_ARM_R, PART_BODY, shoulder));
        Add(MeshPart("ShoulderR", PART_ARM_R, Shape::Ball, glm::vec3(aw * 1.2f), {0.0f, 0.0f, 0.0f},
                     p.arms));
        // The one-unit cylinder is turned onto z and centred on this joint, so a hand at distance
        // d needs the joint at d / 2 with z scale d. At rest 0.4 that gives centre 0.2 and scale
        // 0.4, a span from shoulder 0 to hand 0.4. The thickness is in the mesh's own size, so
        // stretching does not change it.
        LookPart arm = Joint(LOOK_ARM, PART_ARM_R, {0.0f, 0.0f, rest * 0.5f});
        arm.scale = {1.0f, 1.0f, rest};
        Add(arm);
        Add(MeshPart("ArmMesh", LOOK_ARM, Shape::Cylinder, {aw * 0.8f, 1.0f, aw * 0.8f},
                     {0.0f, 0.0f, 0.0f}, p.arms, {90.0f, 0.0f, 0.0f}));
        Add(Joint(LOOK_HAND, PART_ARM_R, {0.0f, 0.0f, rest}));
        Add(MeshPart("HandR", LOOK_HAND, Shape::Ball, glm::vec3(aw * 1.8f), {0.0f, 0.0f, 0.0f},
                     p.hands));
        // A turn of 90 degrees about x takes the weapon's +y to the shoulder's +z, so blades and
        // barrels point along the direction in which the hand travels.
        Add(Joint(PART_WEAPON, LOOK_HAND, {0.0f, 0.0f, aw * 0.4f}, {90.0f, 0.0f, 0.0f}));
        return;
    }
    // Ranged looks hold the weapon arm raised and the weapon level; melee looks hang it
    // with the weapon pointing up and forward.
    const float armAngle = b.ranged ? -80.0f : -10.0f;
    // The weapon joint is a child of the arm, so the arm's angle is subtracted to get the wanted
    // total about x. Ranged: -80 + 170 = 90, level and forward. Melee: -10 + 50 = 40, leaning
    // forward from upright. Changing armAngle alone keeps the weapon's pitch; the -14 about z
    // likewise counters the arm's outward 14.
    const float weaponAngle = b.ranged ? 90.0f - armAngle : 40.0f - armAngle;
    Add(Joint(PART_ARM_R, PART_BODY, shoulder, {armAngle, 0.0f, 14.0f}));
    Add(MeshPart("ArmRMesh", PART_ARM_R, Shape::Capsule, {aw, a, aw},
                 {0.0f, -a * 0.5f + aw * 0.3f, 0.0f}, p.arms));
    Add(MeshPart("HandR", PART_ARM_R, Shape::Ball, glm::vec3(aw * 1.3f),
                 {0.0f, -a + aw * 0.35f, 0.0f}, p.hands));
    Add(Joint(PART_WEAPON, PART_ARM_R, {0.0f, -a + aw * 0.35f, 0.0f}, {weaponAngle, 0.0f, -14.0f}));
}

// --- Faces and heads ------------------------------------------------------------------

void Figure::CatEars(glm::vec4 fur, glm::vec4 inner) {
    const float h = build_.head;
    // The negative sign on the tilt leans both ears outwards. The inner cone is smaller but sits
    // 0.06 further forward, so its front reaches 0.08 of the head size against the outer ear's
    // 0.06 and its colour shows from the front only.
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Ear" + s, PART_HEAD, Shape::Cone, glm::vec3(0.3f, 0.34f, 0.16f) * h,
                        {x * 0.27f * h, 0.82f * h, -0.02f * h}, fur, {0.0f, 0.0f, -x * 22.0f});
    });
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("EarInner" + s, PART_HEAD, Shape::Cone, glm::vec3(0.17f, 0.22f, 0.08f) * h,
                        {x * 0.275f * h, 0.8f * h, 0.04f * h}, inner, {0.0f, 0.0f, -x * 22.0f});
    });
}

// Two whiskers a side, the index being part of the name to keep them distinct. Multiplying the
// tilt by the side makes the upper pair rise and the lower pair fall towards their outer ends on
// both cheeks. Their thickness is absolute and does not grow with the head.
void Figure::Whiskers() {
    const float h = build_.head;
    for (int i = 0; i < 2; ++i) {
        const float tilt = i == 0 ? 8.0f : -8.0f;
        const float y = (0.35f - 0.05f * static_cast<float>(i)) * h;
        Pair(*this, [&](const std::string& s, float x) {
            return MeshPart("Whisker" + s + std::to_string(i), PART_HEAD, Shape::Box,
                            {0.24f * h, 0.012f, 0.012f}, {x * 0.36f * h, y, 0.3f * h}, DARK,
                            {0.0f, x * 25.0f, x * tilt});
        });
    }
    Add(MeshPart("Nose", PART_HEAD, Shape::Ball, glm::vec3(0.07f, 0.05f, 0.04f) * h,
                 {0.0f, 0.37f * h, 0.41f * h}, Rgb(0xff7b8f)));
}

// The joint sits low on the back and is tipped by -55 degrees, so the tail's +y runs backwards and
// up. The mesh is centred at half its length, which keeps its root on the joint when the joint is
// turned.
void Figure::Tail(glm::vec4 colour, float length, bool fluffy) {
    const FigureBuild& b = build_;
    Add(Joint(PART_TAIL, PART_BODY, {0.0f, b.bodyHeight * 0.2f, -b.bodyDepth * 0.45f},
              {-55.0f, 0.0f, 0.0f}));
    Add(MeshPart("TailMesh", PART_TAIL, Shape::Capsule, {0.085f, length, 0.085f},
                 {0.0f, length * 0.5f, 0.0f}, colour));
    if (fluffy) {
        Add(MeshPart("TailTip", PART_TAIL, Shape::Ball, glm::vec3(0.14f), {0.0f, length, 0.0f},
                     colour));
    }
}

void Figure::FrogEyes(glm::vec4 skin) {
    const float h = build_.head;
    // The old eyes must go first because the new white eyeballs reuse the names "EyeL" and "EyeR".
    // Otherwise both sets would be drawn, and a later Part("EyeL") would return the old one. The
    // eye colour moves to the pupils, and the highlights are not replaced.
    for (const char* n : {"EyeL", "EyeR", "EyeShineL", "EyeShineR"}) {
        Remove(n);
    }
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("EyeBump" + s, PART_HEAD, Shape::Ball, glm::vec3(0.34f * h),
                        {x * 0.22f * h, 0.8f * h, 0.1f * h}, skin);
    });
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Eye" + s, PART_HEAD, Shape::Ball, glm::vec3(0.25f * h),
                        {x * 0.23f * h, 0.84f * h, 0.2f * h}, WHITE);
    });
    // The three layers step forward so that each shows in front of the last: the bump ends at z
    // 0.27 of the head size, the eyeball at 0.325 and the pupil at 0.35.
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Pupil" + s, PART_HEAD, Shape::Ball, glm::vec3(0.12f, 0.15f, 0.06f) * h,
                        {x * 0.23f * h, 0.85f * h, 0.32f * h}, palette_.eyes);
    });
}

void Figure::WideMouth(glm::vec4 colour) {
    const float h = build_.head;
    Add(MeshPart("Mouth", PART_HEAD, Shape::Box, {0.5f * h, 0.022f, 0.03f},
                 {0.0f, 0.27f * h, 0.37f * h}, colour));
}

void Figure::Smile(glm::vec4 colour) {
    const float h = build_.head;
    Add(MeshPart("SmileMid", PART_HEAD, Shape::Box, {0.16f * h, 0.035f, 0.03f},
                 {0.0f, 0.22f * h, 0.41f * h}, colour));
    // The turn about z lifts the outer ends into a smile, and the turn about y sweeps them back to
    // follow the round head.
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Smile" + s, PART_HEAD, Shape::Box, {0.16f * h, 0.035f, 0.03f},
                        {x * 0.14f * h, 0.26f * h, 0.39f * h}, colour,
                        {0.0f, x * 20.0f, x * 30.0f});
    });
}

// The cone is laid along +z, so its y size is the beak's length, in world units and not head
// fractions. Centred at 0.42 of that length, it starts 0.08 of it behind FaceZ and ends 0.92 in
// front; a longer beak is thus also rooted deeper.
void Figure::Beak(glm::vec4 colour, float length) {
    const float h = build_.head;
    Add(MeshPart("Beak", PART_HEAD, Shape::Cone, {0.22f * h, length, 0.16f * h},
                 {0.0f, 0.34f * h, FaceZ() + length * 0.42f}, colour, {90.0f, 0.0f, 0.0f}));
}

void Figure::Bill(glm::vec4 colour) {
    const float h = build_.head;
    Add(MeshPart("Bill", PART_HEAD, Shape::RoundBox, glm::vec3(0.46f, 0.1f, 0.34f) * h,
                 {0.0f, 0.32f * h, FaceZ() + 0.1f * h}, colour));
    // The tint is multiplied per channel with 1 for alpha, so the lower half is darker but no more
    // transparent. The other shaded trims use the same trick.
    Add(MeshPart("BillLow", PART_HEAD, Shape::RoundBox, glm::vec3(0.38f, 0.07f, 0.28f) * h,
                 {0.0f, 0.25f * h, FaceZ() + 0.07f * h},
                 colour * glm::vec4(0.88f, 0.8f, 0.8f, 1.0f)));
}

// `span` is the length of one wing's main panel, not the distance from tip to tip. The panel is
// centred 0.45 of it away from the joint, leaving its root overlapping the back, and the tip piece
// at 0.95 continues the outer end. Both hang from the wing joint, so they turn as one.
void Figure::Wings(glm::vec4 colour, glm::vec4 tips, float span) {
    const FigureBuild& b = build_;
    Pair(*this, [&](const std::string& s, float x) {
        return Joint(PART_WING + s, PART_BODY,
                     {x * b.bodyWidth * 0.4f, b.bodyHeight * 0.8f, -b.bodyDepth * 0.4f});
    });
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart(PART_WING + s + "Mesh", PART_WING + s, Shape::RoundBox,
                        {span, 0.26f, 0.05f}, {x * span * 0.45f, -0.06f, -0.02f}, colour,
                        {0.0f, x * 20.0f, x * 25.0f});
    });
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("WingTip" + s, PART_WING + s, Shape::RoundBox, {span * 0.55f, 0.13f, 0.04f},
                        {x * span * 0.95f, -0.26f, -0.12f}, tips, {0.0f, x * 20.0f, x * 45.0f});
    });
}

// Only the starting height follows the head; `size` scales the plant itself in world units. Each
// leaf is 0.24 long but centred 0.1 out, so the two overlap at the stem. `petal` is read only when
// `flower` is set.
void Figure::Sprout(glm::vec4 stem, glm::vec4 leaf, float size, bool flower, glm::vec4 petal) {
    const float top = HeadTop();
    Add(MeshPart("Stem", PART_HEAD, Shape::Cylinder, {0.03f, 0.14f * size, 0.03f},
                 {0.0f, top + 0.05f * size, 0.0f}, stem));
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Leaf" + s, PART_HEAD, Shape::Ball, glm::vec3(0.24f, 0.04f, 0.12f) * size,
                        {x * 0.1f * size, top + 0.11f * size, 0.0f}, leaf,
                        {0.0f, 0.0f, -x * 28.0f});
    });
    if (flower) {
        Add(MeshPart("Flower", PART_HEAD, Shape::Ball, glm::vec3(0.14f, 0.05f, 0.14f) * size,
                     {0.0f, top + 0.13f * size, 0.0f}, petal));
        Add(MeshPart("FlowerCore", PART_HEAD, Shape::Ball, glm::vec3(0.06f * size),
                     {0.0f, top + 0.15f * size, 0.0f}, Rgb(0xffd23f)));
    }
}

void Figure::Hood(glm::vec4 colour, bool pointed) {
    const float h = build_.head;
    // The hood is larger than the head but pushed back: its front is at 0.36 of the head size,
    // behind the face at 0.45, while at the sides and back it lies outside. That leaves the face
    // open without cutting a hole.
    Add(MeshPart("Hood", PART_HEAD, Shape::Ball, glm::vec3(1.1f, 1.05f, 0.92f) * h,
                 {0.0f, 0.5f * h, -0.1f * h}, colour));
    if (pointed) {
        Add(MeshPart("HoodTip", PART_HEAD, Shape::Cone, glm::vec3(0.34f, 0.36f, 0.3f) * h,
                     {0.0f, 0.98f * h, -0.28f * h}, colour, {-40.0f, 0.0f, 0.0f}));
    }
}

void Figure::MaskBand(glm::vec4 skin, glm::vec4 eyeGlow, float glow) {
    const float h = build_.head;
    Add(MeshPart("FaceWindow", PART_HEAD, Shape::RoundBox, glm::vec3(0.62f, 0.2f, 0.1f) * h,
                 {0.0f, EyeY(), 0.34f * h}, skin));
    // Part throws if the eyes are gone, so they must not have been removed before this. The
    // window's front is at 0.34 + 0.05 = 0.39 of the head size; moving the eye centres there
    // leaves their front halves standing out, where the skeleton's 0.37 would sink them deeper.
    for (const char* n : {"EyeL", "EyeR"}) {
        Part(n).colour = eyeGlow;
        Part(n).glow = glow;
        Part(n).position.z = 0.39f * h;
    }
    for (const char* n : {"EyeShineL", "EyeShineR", "CheekL", "CheekR"}) {
        Remove(n);
    }
}

void Figure::Balaclava(glm::vec4 colour) {
    const float h = build_.head;
    Add(MeshPart("Bobble", PART_HEAD, Shape::Ball, glm::vec3(0.18f * h),
                 {0.0f, HeadTop() + 0.02f, 0.0f}, colour));
    Add(MeshPart("MaskSeam", PART_HEAD, Shape::Cylinder, {1.0f * h, 0.05f * h, 0.92f * h},
                 {0.0f, 0.2f * h, 0.0f}, colour * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f)));
}

void Figure::Shades(glm::vec4 colour) {
    const float h = build_.head;
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Lens" + s, PART_HEAD, Shape::RoundBox, glm::vec3(0.26f, 0.15f, 0.06f) * h,
                        {x * 0.17f * h, EyeY(), 0.41f * h}, colour);
    });
    Add(MeshPart("ShadesBridge", PART_HEAD, Shape::Box, glm::vec3(0.6f, 0.035f, 0.04f) * h,
                 {0.0f, EyeY() + 0.05f * h, 0.42f * h}, colour));
    // The eyes may stay, as they end at 0.415 of the head size behind the lens front at 0.44. The
    // highlights reach 0.4375, almost level with that front, so they are taken away.
    Remove("EyeShineL");
    Remove("EyeShineR");
}

void Figure::BlankFace(glm::vec4 colour) {
    for (const char* n : {"EyeShineL", "EyeShineR", "CheekL", "CheekR"}) {
        Remove(n);
    }
    // The colour is assigned but the size is multiplied, so a second call would shrink the eyes
    // again. One call takes them from 0.14 by 0.19 of the head size to 0.084 by 0.095 and keeps
    // their depth.
    for (const char* n : {"EyeL", "EyeR"}) {
        Part(n).colour = colour;
        Part(n).size *= glm::vec3(0.6f, 0.5f, 1.0f);
    }
}

void Figure::Hair(glm::vec4 colour, bool pigtails, bool longHair) {
    const float h = build_.head;
    // The cap bulges out at its middle but curves back below: at eye height, 0.46, its front is
    // only at about 0.34 of the head size, behind the face at 0.45. Lowering or thickening it
    // would soon cover the eyes.
    Add(MeshPart("HairCap", PART_HEAD, Shape::Ball, glm::vec3(1.06f, 0.62f, 1.0f) * h,
                 {0.0f, 0.66f * h, -0.04f * h}, colour));
    Add(MeshPart("Fringe", PART_HEAD, Shape::Ball, glm::vec3(0.8f, 0.22f, 0.3f) * h,
                 {0.0f, 0.76f * h, 0.28f * h}, colour, {-15.0f, 0.0f, 0.0f}));
    if (pigtails) {
        Pair(*this, [&](const std::string& s, float x) {
            return MeshPart("Pigtail" + s, PART_HEAD, Shape::Ball, glm::vec3(0.3f * h),
                            {x * 0.52f * h, 0.62f * h, -0.06f * h}, colour);
        });
    }
    if (longHair) {
        Add(MeshPart("HairBack", PART_HEAD, Shape::RoundBox, glm::vec3(0.92f, 0.85f, 0.3f) * h,
                     {0.0f, 0.36f * h, -0.28f * h}, colour));
    }
}

void Figure::HairBow(glm::vec4 colour) {
    const float h = build_.head;
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("HairBow" + s, PART_HEAD, Shape::Ball, glm::vec3(0.26f, 0.18f, 0.09f) * h,
                        {x * 0.14f * h, 0.9f * h, 0.12f * h}, colour, {0.0f, 0.0f, x * 20.0f});
    });
    Add(MeshPart("HairBowKnot", PART_HEAD, Shape::Ball, glm::vec3(0.1f * h),
                 {0.0f, 0.9f * h, 0.14f * h}, colour * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f)));
}

void Figure::Beard(glm::vec4 colour) {
    const float h = build_.head;
    Add(MeshPart("Beard", PART_HEAD, Shape::Ball, glm::vec3(0.56f, 0.38f, 0.26f) * h,
                 {0.0f, 0.16f * h, 0.3f * h}, colour));
    Add(MeshPart("Moustache", PART_HEAD, Shape::RoundBox, glm::vec3(0.36f, 0.07f, 0.08f) * h,
                 {0.0f, 0.3f * h, 0.4f * h}, colour));
}

void Figure::Headband(glm::vec4 colour) {
    const float h = build_.head;
    Add(MeshPart("Headband", PART_HEAD, Shape::Cylinder, glm::vec3(1.02f, 0.1f, 0.94f) * h,
                 {0.0f, 0.66f * h, 0.0f}, colour));
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("HeadbandTail" + s, PART_HEAD, Shape::Box,
                        glm::vec3(0.08f, 0.3f, 0.03f) * h, {x * 0.07f * h, 0.55f * h, -0.46f * h},
                        colour, {20.0f, 0.0f, x * 25.0f});
    });
}

// The scarf hangs from the body, so it stays on the shoulders when the head joint turns.
void Figure::Scarf(glm::vec4 colour) {
    const FigureBuild& b = build_;
    Add(MeshPart("Scarf", PART_BODY, Shape::Cylinder,
                 {b.bodyWidth * 0.95f, 0.08f, b.bodyDepth * 1.05f},
                 {0.0f, b.bodyHeight * 0.94f, 0.0f}, colour));
    Add(MeshPart("ScarfTail", PART_BODY, Shape::Box, {0.08f, 0.24f, 0.03f},
                 {0.06f, b.bodyHeight * 0.7f, -b.bodyDepth * 0.55f}, colour,
                 {15.0f, 0.0f, -12.0f}));
}

void Figure::Crest(glm::vec4 colour, float glow) {
    const float h = build_.head;
    // `t` runs -1, 0, 1 and gives the spread, the outward lean and the height together: the middle
    // spike is 0.34 of the head size and the outer two 0.28.
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i) - 1.0f;
        Add(MeshPart("Crest" + std::to_string(i), PART_HEAD, Shape::Cone,
                     glm::vec3(0.1f, 0.34f - 0.06f * std::abs(t), 0.06f) * h,
                     {t * 0.1f * h, HeadTop() + 0.08f * h, -0.05f * h}, colour,
                     {-25.0f, 0.0f, -t * 25.0f}, glow));
    }
}

// --- Hats --------------------------------------------------------------------------------

void Figure::Crown(glm::vec4 gold, glm::vec4 gem, float size) {
    const float h = build_.head;
    // The band is set 0.05 below the top because the head curves away under it. At size 1 it spans
    // 0.78 to 0.92 of the head size, while the head's surface at the band's radius is at about
    // 0.81 to 0.83, so no gap opens below the rim.
    const float top = HeadTop() - 0.05f * h;
    const float r = 0.27f * h * size;
    Add(MeshPart("CrownBand", PART_HEAD, Shape::Cylinder,
                 glm::vec3(2.0f * r, 0.14f * h * size, 2.0f * r), {0.0f, top, 0.0f}, gold));
    // Five spikes, 72 degrees apart, start from angle 0, where sine is 0 and cosine 1, so the
    // first stands at the front above the gem. The factor 0.86 keeps them inside the band's edge.
    // Each pearl shares its spike's angle and sits near the point.
    for (int i = 0; i < 5; ++i) {
        const float angle = glm::radians(72.0f * static_cast<float>(i));
        Add(MeshPart(
            "CrownSpike" + std::to_string(i), PART_HEAD, Shape::Cone,
            glm::vec3(0.12f, 0.2f, 0.12f) * h * size,
            {r * 0.86f * std::sin(angle), top + 0.16f * h * size, r * 0.86f * std::cos(angle)},
            gold));
        Add(MeshPart(
            "CrownPearl" + std::to_string(i), PART_HEAD, Shape::Ball, glm::vec3(0.06f * h * size),
            {r * 0.86f * std::sin(angle), top + 0.27f * h * size, r * 0.86f * std::cos(angle)},
            gold));
    }
    Add(MeshPart("CrownGem", PART_HEAD, Shape::Ball, glm::vec3(0.1f, 0.1f, 0.05f) * h * size,
                 {0.0f, top, r * 1.02f}, gem, glm::vec3(0.0f), 0.5f));
}

void Figure::Helmet(glm::vec4 colour, bool horns, glm::vec4 hornColour, bool plume,
                    glm::vec4 plumeColour) {
    const float h = build_.head;
    Add(MeshPart("Helmet", PART_HEAD, Shape::Ball, glm::vec3(1.08f, 0.72f, 1.02f) * h,
                 {0.0f, 0.64f * h, -0.02f * h}, colour));
    Add(MeshPart("HelmetRim", PART_HEAD, Shape::Cylinder, glm::vec3(1.1f, 0.07f, 1.04f) * h,
                 {0.0f, 0.6f * h, -0.02f * h}, colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)));
    Add(MeshPart("NoseGuard", PART_HEAD, Shape::Box, glm::vec3(0.07f, 0.26f, 0.06f) * h,
                 {0.0f, 0.5f * h, 0.43f * h}, colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)));
    // The horn and plume colours are read only when their flags are set, so any value will do for
    // them otherwise.
    if (horns) {
        Pair(*this, [&](const std::string& s, float x) {
            return MeshPart("Horn" + s, PART_HEAD, Shape::Cone, glm::vec3(0.16f, 0.42f, 0.16f) * h,
                            {x * 0.52f * h, 0.86f * h, 0.0f}, hornColour, {0.0f, 0.0f, -x * 45.0f});
        });
    }
    if (plume) {
        Add(MeshPart("Plume", PART_HEAD, Shape::Ball, glm::vec3(0.14f, 0.34f, 0.56f) * h,
                     {0.0f, 1.02f * h, -0.06f * h}, plumeColour));
    }
}

void Figure::TopHat(glm::vec4 colour, glm::vec4 band) {
    const float h = build_.head;
    // The hat is stacked from this height: the tall part is 0.46 high and centred 0.23 above, so
    // it starts at the brim. The band is 0.56 wide against 0.54, enough to show around it instead
    // of sharing its surface. "HatBrim" and "HatBand" are also names in WizardHat, so wear one of
    // the two.
    const float top = HeadTop() - 0.06f * h;
    Add(MeshPart("HatBrim", PART_HEAD, Shape::Cylinder, {0.84f * h, 0.04f, 0.84f * h},
                 {0.0f, top, 0.0f}, colour));
    Add(MeshPart("HatTop", PART_HEAD, Shape::Cylinder, glm::vec3(0.54f, 0.46f, 0.54f) * h,
                 {0.0f, top + 0.23f * h, 0.0f}, colour));
    Add(MeshPart("HatBand", PART_HEAD, Shape::Cylinder, glm::vec3(0.56f, 0.09f, 0.56f) * h,
                 {0.0f, top + 0.07f * h, 0.0f}, band));
}

void Figure::WizardHat(glm::vec4 colour, glm::vec4 band, glm::vec4 star, float glow) {
    const float h = build_.head;
    const float base = HeadTop() - 0.02f * h;
    Add(MeshPart("HatBrim", PART_HEAD, Shape::Cylinder, glm::vec3(0.8f, 0.05f, 0.8f) * h,
                 {0.0f, base, -0.05f * h}, colour));
    // The backward tilt of -14 degrees is repeated on the star so that it lies along the sloping
    // front. The cone's lower end sits slightly under the brim's height, which hides the joint.
    Add(MeshPart("HatCone", PART_HEAD, Shape::Cone, glm::vec3(0.5f, 0.75f, 0.5f) * h,
                 {0.0f, base + 0.36f * h, -0.1f * h}, colour, {-14.0f, 0.0f, 0.0f}));
    Add(MeshPart("HatBand", PART_HEAD, Shape::Cylinder, glm::vec3(0.5f, 0.08f, 0.5f) * h,
                 {0.0f, base + 0.05f * h, -0.06f * h}, band));
    Add(MeshPart("HatStar", PART_HEAD, Shape::Ball, glm::vec3(0.13f, 0.13f, 0.06f) * h,
                 {0.0f, base + 0.3f * h, 0.12f * h}, star, {-14.0f, 0.0f, 0.0f}, glow));
}

void Figure::CaptainHat(glm::vec4 colour, glm::vec4 brim, glm::vec4 badge) {
    const float h = build_.head;
    const float top = HeadTop() - 0.04f * h;
    Add(MeshPart("CapTop", PART_HEAD, Shape::Cylinder, glm::vec3(0.9f, 0.2f, 0.86f) * h,
                 {0.0f, top + 0.04f * h, 0.0f}, colour));
    Add(MeshPart("CapBand", PART_HEAD, Shape::Cylinder, glm::vec3(0.74f, 0.12f, 0.72f) * h,
                 {0.0f, top - 0.08f * h, 0.0f}, brim));
    Add(MeshPart("CapPeak", PART_HEAD, Shape::RoundBox, glm::vec3(0.56f, 0.05f, 0.26f) * h,
                 {0.0f, top - 0.1f * h, 0.4f * h}, brim, {-12.0f, 0.0f, 0.0f}));
    Add(MeshPart("CapBadge", PART_HEAD, Shape::Ball, glm::vec3(0.14f, 0.14f, 0.05f) * h,
                 {0.0f, top + 0.02f * h, 0.44f * h}, badge, glm::vec3(0.0f), 0.3f));
}

void Figure::SailorHat(glm::vec4 colour, glm::vec4 band) {
    const float h = build_.head;
    const float top = HeadTop() - 0.03f * h;
    Add(MeshPart("SailorHat", PART_HEAD, Shape::Cylinder, glm::vec3(0.66f, 0.18f, 0.66f) * h,
                 {0.0f, top, 0.0f}, colour));
    Add(MeshPart("SailorBand", PART_HEAD, Shape::Cylinder, glm::vec3(0.68f, 0.06f, 0.68f) * h,
                 {0.0f, top - 0.06f * h, 0.0f}, band));
}

// --- Clothes and armour ------------------------------------------------------------------

void Figure::Cape(glm::vec4 colour, float length) {
    const FigureBuild& b = build_;
    // Half the length is subtracted from a fixed 0.92 of the body height, so before the tilt the
    // upper edge stays put and a longer cape grows downwards only. With bodyHeight 0.5 and length
    // 0.6 it runs from 0.46 to -0.14, below the hips. The 12 degrees swing the lower edge back,
    // away from the legs.
    Add(MeshPart("Cape", PART_BODY, Shape::RoundBox, {b.bodyWidth * 1.08f, length, 0.04f},
                 {0.0f, b.bodyHeight * 0.92f - length * 0.5f, -b.bodyDepth * 0.5f - 0.04f}, colour,
                 {12.0f, 0.0f, 0.0f}));
    Add(MeshPart("CapeCollar", PART_BODY, Shape::RoundBox,
                 {b.bodyWidth * 1.1f, 0.07f, b.bodyDepth * 1.1f},
                 {0.0f, b.bodyHeight * 0.95f, 0.0f}, colour));
}

void Figure::Skirt(glm::vec4 colour, glm::vec4 hem) {
    const FigureBuild& b = build_;
    const float height = b.bodyHeight * 0.75f;
    const glm::vec3 size(b.bodyWidth * 1.6f, height, b.bodyDepth * 1.6f);
    Add(MeshPart("Skirt", PART_BODY, Shape::Cone, size, {0.0f, b.bodyHeight * 0.22f, 0.0f},
                 colour));
    // The hem must follow the cone's slope. It lies 0.47 of the height below the centre, where the
    // cone has narrowed to 0.97 of its base, so a ring of 0.98 just shows outside it.
    Add(MeshPart("SkirtHem", PART_BODY, Shape::Cylinder, {size.x * 0.98f, 0.035f, size.z * 0.98f},
                 {0.0f, b.bodyHeight * 0.22f - height * 0.47f, 0.0f}, hem));
}

void Figure::Robe(glm::vec4 colour, glm::vec4 trim) {
    const FigureBuild& b = build_;
    // Heights count from the hips, so this lies below them and leaves 0.28 of the leg length
    // between robe and ground. The height is then measured up to 0.9 of the body, so the robe fits
    // any mix of leg and body lengths.
    const float bottom = -b.legLength * 0.72f;
    const float height = b.bodyHeight * 0.9f - bottom;
    Add(MeshPart("Robe", PART_BODY, Shape::Cone, {b.bodyWidth * 1.45f, height, b.bodyDepth * 1.45f},
                 {0.0f, bottom + height * 0.5f, 0.0f}, colour));
    Add(MeshPart("RobeTrim", PART_BODY, Shape::Cylinder,
                 {b.bodyWidth * 1.1f, 0.04f, b.bodyDepth * 1.1f}, {0.0f, bottom + 0.08f, 0.0f},
                 trim));
}

void Figure::Tie(glm::vec4 colour) {
    const FigureBuild& b = build_;
    // The layers stand ever further out from the torso's front to avoid shared surfaces: the shirt
    // by 0.005, the tie by 0.018 and the knot by 0.025.
    const float front = b.bodyDepth * 0.5f;
    Add(MeshPart("Shirt", PART_BODY, Shape::Box, {0.14f, b.bodyHeight * 0.6f, 0.01f},
                 {0.0f, b.bodyHeight * 0.62f, front}, WHITE));
    Add(MeshPart("Tie", PART_BODY, Shape::Box, {0.055f, b.bodyHeight * 0.5f, 0.02f},
                 {0.0f, b.bodyHeight * 0.55f, front + 0.008f}, colour));
    Add(MeshPart("TieKnot", PART_BODY, Shape::Box, {0.07f, 0.05f, 0.03f},
                 {0.0f, b.bodyHeight * 0.84f, front + 0.01f}, colour));
}

void Figure::Buttons(glm::vec4 colour, int count) {
    const FigureBuild& b = build_;
    for (int i = 0; i < count; ++i) {
        // Buttons are spread evenly from 0.25 to 0.75 of the body height: three land at 0.25, 0.5
        // and 0.75. A single one would divide by zero without the max and instead lands at 0.25; a
        // count of zero or less adds none.
        const float y = b.bodyHeight * (0.25f + 0.5f * static_cast<float>(i) /
                                                    static_cast<float>(std::max(1, count - 1)));
        Add(MeshPart("Button" + std::to_string(i), PART_BODY, Shape::Ball,
                     glm::vec3(0.05f, 0.05f, 0.03f), {0.0f, y, b.bodyDepth * 0.5f + 0.005f},
                     colour));
    }
}

void Figure::Belt(glm::vec4 colour, glm::vec4 buckle) {
    const FigureBuild& b = build_;
    Add(MeshPart("Belt", PART_BODY, Shape::RoundBox,
                 {b.bodyWidth * 1.04f, 0.06f, b.bodyDepth * 1.06f}, {0.0f, 0.07f, 0.0f}, colour));
    Add(MeshPart("Buckle", PART_BODY, Shape::Box, {0.08f, 0.07f, 0.03f},
                 {0.0f, 0.07f, b.bodyDepth * 0.53f}, buckle));
}

// The pads hang from the arm joints, not the body, so they turn with the arms. On a long-reach
// build that joint is the shoulder, so the right pad stays there while the hand moves away. The
// parent name is PART_ARM plus the side and has to match the names Skeleton uses.
void Figure::ShoulderPads(glm::vec4 colour, bool spikes, glm::vec4 spikeColour) {
    const float aw = build_.armWidth;
    Pair(*this, [&](const std::string& s, float) {
        return MeshPart("Pad" + s, PART_ARM + s, Shape::Ball, glm::vec3(2.1f, 1.3f, 2.0f) * aw,
                        {0.0f, aw * 0.1f, 0.0f}, colour);
    });
    if (spikes) {
        Pair(*this, [&](const std::string& s, float) {
            return MeshPart("PadSpike" + s, PART_ARM + s, Shape::Cone,
                            glm::vec3(0.06f, 0.12f, 0.06f), {0.0f, aw * 0.8f, 0.0f}, spikeColour);
        });
    }
}

void Figure::ChestPlate(glm::vec4 colour, glm::vec4 emblem, float glow) {
    const FigureBuild& b = build_;
    Add(MeshPart("ChestPlate", PART_BODY, Shape::RoundBox,
                 {b.bodyWidth * 0.82f, b.bodyHeight * 0.62f, 0.06f},
                 {0.0f, b.bodyHeight * 0.58f, b.bodyDepth * 0.5f}, colour));
    Add(MeshPart("Emblem", PART_BODY, Shape::Ball, glm::vec3(0.09f, 0.09f, 0.04f),
                 {0.0f, b.bodyHeight * 0.6f, b.bodyDepth * 0.5f + 0.035f}, emblem, glm::vec3(0.0f),
                 glow));
}

void Figure::Gauntlets(glm::vec4 colour, float size, bool spikes, glm::vec4 spikeColour,
                       float glow) {
    const float a = build_.armLength;
    const float aw = build_.armWidth;
    // The skeleton's own hands are restyled, so both must still exist. Size, colour and glow are
    // assigned, not scaled, so the last call wins and repeated calls do not add up.
    for (const char* n : {"HandL", "HandR"}) {
        Part(n).size = glm::vec3(aw * 1.3f * size);
        Part(n).colour = colour;
        Part(n).glow = glow;
    }
    Pair(*this, [&](const std::string& s, float) {
        return MeshPart("Cuff" + s, PART_ARM + s, Shape::Cylinder,
                        glm::vec3(aw * 1.35f, 0.06f, aw * 1.35f), {0.0f, -a + aw * 1.1f, 0.0f},
                        colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    });
    if (spikes) {
        for (int i = 0; i < 3; ++i) {
            // Here x is the place within a row of three knuckles and not the side, which the inner
            // function ignores; both hands get the same row. With armWidth 0.1 the offsets are
            // -0.045, 0 and 0.045. The cones are laid along +z to point out of the fist.
            const float x = (static_cast<float>(i) - 1.0f) * aw * 0.45f;
            Pair(*this, [&](const std::string& s, float) {
                return MeshPart("Knuckle" + s + std::to_string(i), PART_ARM + s, Shape::Cone,
                                glm::vec3(0.045f, 0.09f, 0.045f),
                                {x, -a + aw * 0.35f, aw * 0.75f * size}, spikeColour,
                                {90.0f, 0.0f, 0.0f}, glow);
            });
        }
    }
}

void Figure::Chain(glm::vec4 gold) {
    const FigureBuild& b = build_;
    const float front = b.bodyDepth * 0.5f + 0.01f;
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("Chain" + s, PART_BODY, Shape::Box, {0.03f, b.bodyHeight * 0.5f, 0.02f},
                        {x * b.bodyWidth * 0.16f, b.bodyHeight * 0.7f, front}, gold,
                        {0.0f, 0.0f, x * 35.0f});
    });
    Add(MeshPart("ChainPendant", PART_BODY, Shape::Ball, glm::vec3(0.11f, 0.11f, 0.04f),
                 {0.0f, b.bodyHeight * 0.46f, front + 0.01f}, gold, glm::vec3(0.0f), 0.3f));
}

void Figure::Aura(glm::vec4 colour, float radius, float glow) {
    // The disc belongs to the model joint, so it stays on the ground when the body joint moves.
    // The core's top is at 0.021 against 0.0195 here; that small step keeps the two from
    // flickering. As the core has 0.8 of the radius and is passed no glow, the outer fifth is left
    // as a bright ring.
    Add(MeshPart("Aura", PART_MODEL, Shape::Cylinder, {2.0f * radius, 0.015f, 2.0f * radius},
                 {0.0f, 0.012f, 0.0f}, colour, glm::vec3(0.0f), glow));
    Add(MeshPart("AuraCore", PART_MODEL, Shape::Cylinder, {1.6f * radius, 0.016f, 1.6f * radius},
                 {0.0f, 0.013f, 0.0f}, colour * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f)));
}

// --- Weapons -----------------------------------------------------------------------------

void Figure::LaunchPoint(const std::string& parent, glm::vec3 position) {
    // Each weapon method ends by adding this joint near its business end, in the parent's space.
    // Adding two weapons would leave two parts of this name, of which Part finds the first. Shield
    // adds none, so it can be combined with a weapon.
    Add(Joint(LAUNCH_POINT, parent, position));
}

void Figure::Sword(glm::vec4 blade, glm::vec4 hilt, float length, float width, float glow) {
    Add(MeshPart("Grip", PART_WEAPON, Shape::Cylinder, {0.045f, 0.13f, 0.045f}, {0.0f, 0.0f, 0.0f},
                 hilt));
    Add(MeshPart("Pommel", PART_WEAPON, Shape::Ball, glm::vec3(0.065f), {0.0f, -0.075f, 0.0f},
                 hilt));
    Add(MeshPart("Guard", PART_WEAPON, Shape::RoundBox, {width * 2.8f, 0.045f, 0.07f},
                 {0.0f, 0.075f, 0.0f}, hilt));
    Add(MeshPart("Blade", PART_WEAPON, Shape::Box, {width, length, 0.025f},
                 {0.0f, 0.095f + length * 0.5f, 0.0f}, blade, glm::vec3(0.0f), glow));
    Add(MeshPart("BladeTip", PART_WEAPON, Shape::Cone, {width, width * 1.2f, 0.025f},
                 {0.0f, 0.095f + length + width * 0.6f, 0.0f}, blade, glm::vec3(0.0f), glow));
    LaunchPoint(PART_WEAPON, {0.0f, 0.095f + length + width * 1.2f, 0.0f});
}

void Figure::Club(glm::vec4 wood, glm::vec4 knots, float length) {
    Add(MeshPart("ClubHandle", PART_WEAPON, Shape::Cylinder, {0.05f, length * 0.5f, 0.05f},
                 {0.0f, length * 0.12f, 0.0f}, wood));
    Add(MeshPart("ClubHead", PART_WEAPON, Shape::Capsule, {0.15f, length * 0.62f, 0.15f},
                 {0.0f, length * 0.6f, 0.0f}, wood));
    // The knots wind up the head at 30, 150 and 270 degrees and at 0.5, 0.62 and 0.74 of the
    // length. Their centres are 0.07 out on a head of radius 0.075, so about half of each shows.
    for (int i = 0; i < 3; ++i) {
        const float angle = glm::radians(120.0f * static_cast<float>(i) + 30.0f);
        Add(MeshPart("ClubKnot" + std::to_string(i), PART_WEAPON, Shape::Ball, glm::vec3(0.06f),
                     {0.07f * std::sin(angle), length * (0.5f + 0.12f * static_cast<float>(i)),
                      0.07f * std::cos(angle)},
                     knots));
    }
    LaunchPoint(PART_WEAPON, {0.0f, length * 0.92f, 0.0f});
}

void Figure::Hammer(glm::vec4 head, glm::vec4 handle, float size) {
    Add(MeshPart("HammerHandle", PART_WEAPON, Shape::Cylinder,
                 glm::vec3(0.05f, 0.56f, 0.05f) * size, {0.0f, 0.18f * size, 0.0f}, handle));
    Add(MeshPart("HammerHead", PART_WEAPON, Shape::RoundBox, glm::vec3(0.38f, 0.2f, 0.2f) * size,
                 {0.0f, 0.48f * size, 0.0f}, head));
    // The discs are turned 90 degrees about z, so their axis runs along the hammer's length and
    // they cap its two ends.
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("HammerFace" + s, PART_WEAPON, Shape::Cylinder,
                        glm::vec3(0.22f, 0.05f, 0.22f) * size,
                        {x * 0.2f * size, 0.48f * size, 0.0f},
                        head * glm::vec4(0.75f, 0.75f, 0.75f, 1.0f), {0.0f, 0.0f, 90.0f});
    });
    LaunchPoint(PART_WEAPON, {0.0f, 0.6f * size, 0.0f});
}

void Figure::Mace(glm::vec4 head, glm::vec4 handle, bool heart, float glow) {
    Add(MeshPart("MaceHandle", PART_WEAPON, Shape::Cylinder, {0.045f, 0.36f, 0.045f},
                 {0.0f, 0.1f, 0.0f}, handle));
    if (heart) {
        Pair(*this, [&](const std::string& s, float x) {
            return MeshPart("Heart" + s, PART_WEAPON, Shape::Ball, glm::vec3(0.14f, 0.14f, 0.08f),
                            {x * 0.05f, 0.36f, 0.0f}, head, glm::vec3(0.0f), glow);
        });
        // The cone is turned upside down so that its point forms the bottom of the heart. The
        // heart's top is at 0.43 and the plain ball's at 0.44, so both shapes can use the same
        // launch point.
        Add(MeshPart("HeartTip", PART_WEAPON, Shape::Cone, {0.2f, 0.13f, 0.08f},
                     {0.0f, 0.28f, 0.0f}, head, {180.0f, 0.0f, 0.0f}, glow));
    } else {
        Add(MeshPart("MaceHead", PART_WEAPON, Shape::Ball, glm::vec3(0.2f), {0.0f, 0.34f, 0.0f},
                     head, glm::vec3(0.0f), glow));
    }
    LaunchPoint(PART_WEAPON, {0.0f, 0.44f, 0.0f});
}

void Figure::Bow(glm::vec4 wood, glm::vec4 string, float size, float glow) {
    const float s = size;
    // The bow stands across the weapon's z (upright when aimed), canted so that its curve
    // shows from the front and from behind; the arrow lies along the weapon's +y.
    Add(Joint("Bow", PART_WEAPON, {0.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 0.0f}));
    Add(MeshPart("BowGrip", "Bow", Shape::Cylinder, {0.06f, 0.1f * s, 0.06f}, {0.0f, 0.0f, 0.0f},
                 string, {90.0f, 0.0f, 0.0f}));
    Pair(*this, [&](const std::string& n, float z) {
        return MeshPart("BowLimb" + n, "Bow", Shape::Capsule, {0.05f, 0.3f * s, 0.05f},
                        {0.0f, -0.05f * s, z * 0.17f * s}, wood, {90.0f - z * 28.0f, 0.0f, 0.0f},
                        glow);
    });
    Add(MeshPart("BowString", "Bow", Shape::Cylinder, {0.012f, 0.56f * s, 0.012f},
                 {0.0f, -0.12f * s, 0.0f}, string, {90.0f, 0.0f, 0.0f}));
    Add(MeshPart("ArrowShaft", PART_WEAPON, Shape::Cylinder, {0.016f, 0.34f * s, 0.016f},
                 {0.0f, 0.04f * s, 0.0f}, Rgb(0xc9a06a)));
    Add(MeshPart("ArrowHead", PART_WEAPON, Shape::Cone, {0.05f, 0.07f, 0.05f},
                 {0.0f, 0.22f * s + 0.035f, 0.0f}, Rgb(0xb8c4d0)));
    // At size 1 the arrow head ends at 0.22 + 0.07 = 0.29, and this point is at 0.24 + 0.05 =
    // 0.29. The arrow and this point hang from the weapon joint and not from "Bow", so the cant
    // does not touch them.
    LaunchPoint(PART_WEAPON, {0.0f, 0.24f * s + 0.05f, 0.0f});
}

void Figure::Staff(glm::vec4 wood, glm::vec4 orb, float length, float glow) {
    // Centred at 0.3 of its length, the shaft runs from -0.2 to 0.8, so the hand grips it a fifth
    // of the way up. The prongs, orb and launch point are all placed from that 0.8 end.
    Add(MeshPart("StaffShaft", PART_WEAPON, Shape::Cylinder, {0.045f, length, 0.045f},
                 {0.0f, length * 0.3f, 0.0f}, wood));
    Pair(*this, [&](const std::string& s, float x) {
        return MeshPart("StaffProng" + s, PART_WEAPON, Shape::Cone, {0.04f, 0.12f, 0.04f},
                        {x * 0.05f, length * 0.8f + 0.02f, 0.0f}, wood, {0.0f, 0.0f, -x * 25.0f});
    });
    Add(MeshPart("StaffOrb", PART_WEAPON, Shape::Ball, glm::vec3(0.13f),
                 {0.0f, length * 0.8f + 0.08f, 0.0f}, orb, glm::vec3(0.0f), glow));
    LaunchPoint(PART_WEAPON, {0.0f, length * 0.8f + 0.16f, 0.0f});
}

// When the weapon is held level its -z faces up, so the barrel at -0.04 lies above the hand and
// the grip at 0.04 below. The launch point keeps the same -0.04 to stay on the barrel's axis, just
// ahead of the muzzle.
void Figure::Gun(glm::vec4 body, glm::vec4 barrel, float size) {
    const float s = size;
    Add(MeshPart("GunGrip", PART_WEAPON, Shape::RoundBox, glm::vec3(0.06f, 0.06f, 0.12f) * s,
                 {0.0f, 0.0f, 0.04f * s}, body * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f)));
    Add(MeshPart("GunBody", PART_WEAPON, Shape::RoundBox, glm::vec3(0.1f, 0.26f, 0.11f) * s,
                 {0.0f, 0.08f * s, -0.04f * s}, body));
    Add(MeshPart("GunBarrel", PART_WEAPON, Shape::Cylinder, glm::vec3(0.06f, 0.16f, 0.06f) * s,
                 {0.0f, 0.27f * s, -0.04f * s}, barrel));
    Add(MeshPart("GunMuzzle", PART_WEAPON, Shape::Cylinder, glm::vec3(0.08f, 0.03f, 0.08f) * s,
                 {0.0f, 0.35f * s, -0.04f * s}, barrel * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f)));
    LaunchPoint(PART_WEAPON, {0.0f, 0.38f * s, -0.04f * s});
}

void Figure::Bazooka(glm::vec4 body, glm::vec4 rim) {
    Add(MeshPart("Tube", PART_WEAPON, Shape::Cylinder, {0.15f, 0.62f, 0.15f}, {0.0f, 0.12f, -0.08f},
                 body));
    // The pair's side is used along the tube here, not across it: "L" is the rear rim and "R" the
    // front one. The tube lies at z -0.08, above the hand when level, with the sight higher still.
    Pair(*this, [&](const std::string& s, float y) {
        return MeshPart("TubeRim" + s, PART_WEAPON, Shape::Cylinder, {0.18f, 0.05f, 0.18f},
                        {0.0f, 0.12f + y * 0.3f, -0.08f}, rim);
    });
    Add(MeshPart("Sight", PART_WEAPON, Shape::Box, {0.04f, 0.12f, 0.06f}, {0.0f, 0.2f, -0.17f},
                 rim));
    LaunchPoint(PART_WEAPON, {0.0f, 0.46f, -0.08f});
}

void Figure::Shuriken(glm::vec4 colour, float glow) {
    // Two crossed bars, at 45 and 135 degrees, make the four points.
    for (int i = 0; i < 2; ++i) {
        Add(MeshPart("Star" + std::to_string(i), PART_WEAPON, Shape::Box, {0.26f, 0.05f, 0.012f},
                     {0.0f, 0.1f, 0.0f}, colour,
                     {0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)}, glow));
    }
    Add(MeshPart("StarHub", PART_WEAPON, Shape::Cylinder, {0.06f, 0.025f, 0.06f},
                 {0.0f, 0.1f, 0.0f}, Rgb(0x4a4458), {90.0f, 0.0f, 0.0f}));
    LaunchPoint(PART_WEAPON, {0.0f, 0.2f, 0.0f});
}

void Figure::Feathers(glm::vec4 colour, float glow) {
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i) - 1.0f;
        Add(MeshPart("Feather" + std::to_string(i), PART_WEAPON, Shape::Ball, {0.07f, 0.3f, 0.025f},
                     {t * 0.06f, 0.14f, 0.0f}, colour, {0.0f, 0.0f, -t * 22.0f}, glow));
    }
    LaunchPoint(PART_WEAPON, {0.0f, 0.3f, 0.0f});
}

void Figure::Claws(glm::vec4 colour, float glow) {
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i) - 1.0f;
        Add(MeshPart("Claw" + std::to_string(i), PART_WEAPON, Shape::Cone, {0.035f, 0.16f, 0.035f},
                     {t * 0.045f, 0.08f, 0.0f}, colour, {0.0f, 0.0f, -t * 12.0f}, glow));
    }
    LaunchPoint(PART_WEAPON, {0.0f, 0.17f, 0.0f});
}

void Figure::Shield(glm::vec4 colour, glm::vec4 rim, glm::vec4 emblem) {
    const float a = build_.armLength;
    // The shield hangs from the left arm near the hand and moves with it. Turned 90 degrees about
    // x, each disc has its thickness along z, so the third size is its height. The rim is wider
    // but set 0.02 back, its front behind the shield's, so it shows only as a border; the boss
    // stands out in front.
    const glm::vec3 at(-0.03f, -a + 0.06f, 0.09f);
    Add(MeshPart("Shield", PART_ARM_L, Shape::Cylinder, {0.34f, 0.05f, 0.36f}, at, colour,
                 {90.0f, 0.0f, 0.0f}));
    Add(MeshPart("ShieldRim", PART_ARM_L, Shape::Cylinder, {0.38f, 0.035f, 0.4f},
                 at - glm::vec3(0, 0, 0.02f), rim, {90.0f, 0.0f, 0.0f}));
    Add(MeshPart("ShieldBoss", PART_ARM_L, Shape::Ball, {0.11f, 0.11f, 0.06f},
                 at + glm::vec3(0, 0, 0.03f), emblem));
}

}  // namespace looks
