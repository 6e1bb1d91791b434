/*
 * Generates the battle backdrops, the grid markings and the cell highlight as part lists and wraps
 * them in templates. An environment combines a ground, a field, a border and props; a row of the
 * theme table supplies the colours, the border kind and the functions that make big and small
 * props, while one shared table says where props stand. Part lists are computed once when All()
 * runs; objects are made from them later, and only then can an optional dressing step add
 * particles to the built objects. Dressing finds its targets by name, so the names given to parts
 * matter. The cell layout leaves one empty row between the halves, and the border and prop
 * positions are chosen around it.
 */
#include "looks/EnvironmentLooks.h"

#include <array>
#include <string>

#include "looks/EffectLooks.h"
#include "looks/LookCatalog.h"
#include "looks/PartBuilder.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"

namespace looks {
namespace {

// Declared ahead because a prop maker takes a theme and a theme holds prop makers.
struct Theme;
// Appends the parts of one prop standing at `at` under "Props".
using PropMaker = void (*)(LookParts& parts, const std::string& id, glm::vec3 at, float size,
                           const Theme& theme);

enum class Border { Fence, Stones, Ice, Wall };

// What sets one environment apart from the others. The makers decide how `a` and `b` are used:
// trees put `a` on the crown, while a pumpkin takes only `b`.
struct Theme {
    glm::vec4 ground;
    glm::vec4 field;
    glm::vec4 border;
    glm::vec4 a;  // the props' main colour
    glm::vec4 b;  // their second colour
    Border borderKind;
    PropMaker big;
    PropMaker small;
    bool torches;
};

const glm::vec4 BARK = Rgb(0x8a5a36);
const glm::vec4 FLAME = Rgb(0xffa030);

// Puts every prop and border part directly under "Props", where Dress() looks for flames. They are
// all siblings, so callers prefix the name with an id that is unique within the environment.
LookPart P(std::string name, Shape shape, glm::vec3 size, glm::vec3 position, glm::vec4 colour,
           glm::vec3 rotation = glm::vec3(0.0f), float glow = 0.0f) {
    return MeshPart(std::move(name), "Props", shape, size, position, colour, rotation, glow);
}

// As in the other makers, `s` scales both the sizes and the offsets from `at`, so the prop keeps
// standing on the ground. At s = 1.2 the trunk is 0.84 tall with its centre at 0.42, which leaves
// its foot at 0.
void RoundTree(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    out.push_back(P(id + "Trunk", Shape::Cylinder, glm::vec3(0.18f, 0.7f, 0.18f) * s,
                    at + glm::vec3(0, 0.35f, 0) * s, BARK));
    out.push_back(P(id + "Crown", Shape::Ball, glm::vec3(1.0f, 0.9f, 1.0f) * s,
                    at + glm::vec3(0, 1.0f, 0) * s, t.a));
    out.push_back(P(id + "Crown2", Shape::Ball, glm::vec3(0.62f) * s,
                    at + glm::vec3(0.22f, 1.38f, -0.1f) * s, t.b));
}

void Pine(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    out.push_back(P(id + "Trunk", Shape::Cylinder, glm::vec3(0.16f, 0.5f, 0.16f) * s,
                    at + glm::vec3(0, 0.25f, 0) * s, BARK));
    // Tiers narrow from 1.0 to 0.78 to 0.56 and rise by 0.36 each. That is less than their height
    // of 0.62, so they overlap and leave no gap. Only the top one wears the second colour.
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i);
        out.push_back(P(id + "Tier" + std::to_string(i), Shape::Cone,
                        glm::vec3(1.0f - 0.22f * k, 0.62f, 1.0f - 0.22f * k) * s,
                        at + glm::vec3(0, 0.62f + 0.36f * k, 0) * s, i == 2 ? t.b : t.a));
    }
}

void Rock(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    // The centre lies lower than half the height, 0.14 against 0.23, so the rock looks sunk into
    // the ground. The turn depends on the size, 21 degrees at 0.7 and 36 at 1.2, so rocks of
    // different sizes don't look like copies.
    out.push_back(P(id + "Rock", Shape::Ball, glm::vec3(0.7f, 0.46f, 0.56f) * s,
                    at + glm::vec3(0, 0.14f, 0) * s, t.a, {0.0f, 30.0f * s, 8.0f}));
    out.push_back(P(id + "Pebble", Shape::Ball, glm::vec3(0.34f, 0.24f, 0.3f) * s,
                    at + glm::vec3(0.38f, 0.07f, 0.2f) * s, t.b, {0.0f, -20.0f, 0.0f}));
}

void Bush(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    for (int i = 0; i < 3; ++i) {
        // k runs over -1, 0, 1, so k * k shrinks and lowers both side balls alike: 0.4 wide at
        // height 0.15, against 0.5 at 0.2 for the middle one. All three then reach 0.05 below the
        // ground.
        const float k = static_cast<float>(i) - 1.0f;
        out.push_back(
            P(id + "Bush" + std::to_string(i), Shape::Ball, glm::vec3(0.5f - 0.1f * k * k) * s,
              at + glm::vec3(0.26f * k, 0.2f - 0.05f * k * k, 0.05f * k) * s, i == 1 ? t.a : t.b));
    }
    out.push_back(P(id + "Berry", Shape::Ball, glm::vec3(0.09f) * s,
                    at + glm::vec3(0.05f, 0.42f, -0.2f) * s, Rgb(0xff4a6a)));
}

void Crystal(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    const float tilts[] = {0.0f, 22.0f, -26.0f};
    const float heights[] = {0.9f, 0.6f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i) - 1.0f;
        // Centred at 0.45 of its height rather than half, so the foot sinks by a twentieth of the
        // height, 0.045 for the tallest. That helps to hide the base edge of the tilted ones.
        out.push_back(P(id + "Crystal" + std::to_string(i), Shape::Cone,
                        glm::vec3(0.26f, heights[i], 0.26f) * s,
                        at + glm::vec3(0.16f * k, heights[i] * 0.45f, 0.06f * k * k) * s,
                        i == 0 ? t.a : t.b, {0.0f, 0.0f, tilts[i]}, 0.55f));
    }
}

void Cactus(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    out.push_back(P(id + "Stem", Shape::Capsule, glm::vec3(0.26f, 1.0f, 0.26f) * s,
                    at + glm::vec3(0, 0.5f, 0) * s, t.a));
    // The opposite rolls lean the tops of both arms away from the stem; different lengths and
    // heights keep the cactus from looking symmetrical.
    out.push_back(P(id + "ArmL", Shape::Capsule, glm::vec3(0.16f, 0.4f, 0.16f) * s,
                    at + glm::vec3(-0.22f, 0.62f, 0) * s, t.a, {0.0f, 0.0f, 30.0f}));
    out.push_back(P(id + "ArmR", Shape::Capsule, glm::vec3(0.16f, 0.34f, 0.16f) * s,
                    at + glm::vec3(0.2f, 0.45f, 0) * s, t.a, {0.0f, 0.0f, -30.0f}));
    out.push_back(
        P(id + "Bloom", Shape::Ball, glm::vec3(0.12f) * s, at + glm::vec3(0, 1.0f, 0) * s, t.b));
}

void Pumpkin(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    out.push_back(P(id + "Pumpkin", Shape::Ball, glm::vec3(0.5f, 0.36f, 0.5f) * s,
                    at + glm::vec3(0, 0.17f, 0) * s, t.b));
    out.push_back(P(id + "PumpkinStem", Shape::Cylinder, glm::vec3(0.06f, 0.12f, 0.06f) * s,
                    at + glm::vec3(0, 0.38f, 0) * s, Rgb(0x4a7a2a)));
}

void Tombstone(LookParts& out, const std::string& id, glm::vec3 at, float s, const Theme& t) {
    out.push_back(P(id + "Stone", Shape::RoundBox, glm::vec3(0.4f, 0.55f, 0.12f) * s,
                    at + glm::vec3(0, 0.27f, 0) * s, t.b, {-6.0f, 10.0f, 4.0f}));
    out.push_back(P(id + "Mound", Shape::Ball, glm::vec3(0.6f, 0.14f, 0.5f) * s,
                    at + glm::vec3(0, 0.02f, 0.25f) * s, t.a));
}

// Has no theme parameter and so can't serve as a PropMaker; Environment() calls it directly in
// place of a small prop.
void Torch(LookParts& out, const std::string& id, glm::vec3 at, float s) {
    out.push_back(P(id + "Pole", Shape::Cylinder, glm::vec3(0.08f, 0.9f, 0.08f) * s,
                    at + glm::vec3(0, 0.45f, 0) * s, Rgb(0x5a3a22)));
    out.push_back(P(id + "Cup", Shape::Cone, glm::vec3(0.22f, 0.18f, 0.22f) * s,
                    at + glm::vec3(0, 0.92f, 0) * s, Rgb(0x3a3a44), {180.0f, 0.0f, 0.0f}));
    // The name has to end in "Flame", as that is how Dress() finds where to light a fire.
    out.push_back(P(id + "Flame", Shape::Cone, glm::vec3(0.16f, 0.26f, 0.16f) * s,
                    at + glm::vec3(0, 1.1f, 0) * s, FLAME, glm::vec3(0.0f), 1.0f));
}

// Only the fence uses `alongX`; the other kinds are single blocks that look alike along either
// run.
void BorderPiece(LookParts& out, const std::string& id, glm::vec3 at, bool alongX, const Theme& t) {
    const glm::vec3 railSize =
        alongX ? glm::vec3(1.0f, 0.07f, 0.06f) : glm::vec3(0.06f, 0.07f, 1.0f);
    switch (t.borderKind) {
        case Border::Fence:
            out.push_back(P(id + "Post", Shape::RoundBox, {0.12f, 0.5f, 0.12f},
                            at + glm::vec3(0, 0.25f, 0), t.border));
            // The rail is centred half a unit past its post, so it spans the step to the next one:
            // from a post at x = -3 it runs to -2. This relies on AddBorder() placing pieces 1.0
            // apart.
            out.push_back(P(id + "Rail", Shape::Box, railSize,
                            at + glm::vec3(0, 0.34f, 0) +
                                (alongX ? glm::vec3(0.5f, 0, 0) : glm::vec3(0, 0, 0.5f)),
                            t.border));
            out.push_back(P(id + "RailLow", Shape::Box, railSize,
                            at + glm::vec3(0, 0.16f, 0) +
                                (alongX ? glm::vec3(0.5f, 0, 0) : glm::vec3(0, 0, 0.5f)),
                            t.border));
            break;
        case Border::Stones:
            out.push_back(P(id + "Stone", Shape::Ball, {0.56f, 0.3f, 0.56f},
                            at + glm::vec3(0, 0.1f, 0.0f), t.border, {0.0f, 25.0f, 0.0f}));
            break;
        case Border::Ice:
            out.push_back(P(id + "Block", Shape::RoundBox, {0.6f, 0.32f, 0.6f},
                            at + glm::vec3(0, 0.16f, 0.0f), t.border, {0.0f, 12.0f, 0.0f}, 0.1f));
            break;
        case Border::Wall:
            out.push_back(P(id + "Block", Shape::RoundBox, {0.7f, 0.4f, 0.5f},
                            at + glm::vec3(0, 0.2f, 0.0f), t.border, {0.0f, 8.0f, 0.0f}));
            break;
    }
}

// The order is the environment index, group * ENV_PER_GROUP + i, so moving a row changes which
// name it appears under.
const std::array<Theme, 6> THEMES{{
    // Group 0: daylight.
    {Rgb(0x79c25a), Rgb(0x9bd873), Rgb(0xb0784a), Rgb(0x4fae45), Rgb(0x7fd85a), Border::Fence,
     RoundTree, Bush, false},
    {Rgb(0xc9a45a), Rgb(0xe0c27a), Rgb(0x9a6438), Rgb(0xe8782a), Rgb(0xffa53a), Border::Fence,
     RoundTree, Pumpkin, false},
    {Rgb(0xf0d59a), Rgb(0xf8e6b8), Rgb(0xd0a870), Rgb(0x5aa84a), Rgb(0xff7aa0), Border::Stones,
     Cactus, Rock, false},
    // Group 1: cold and dark places.
    {Rgb(0xdfeaf5), Rgb(0xf2f7fc), Rgb(0xb8dcf5), Rgb(0x3a8a6a), Rgb(0xf8fbff), Border::Ice, Pine,
     Crystal, false},
    {Rgb(0x4a3a3e), Rgb(0x6a5654), Rgb(0x2e2628), Rgb(0x5a4a4a), Rgb(0xff6a2a), Border::Wall, Rock,
     Crystal, true},
    {Rgb(0x4a3f6e), Rgb(0x6a5e94), Rgb(0x3a3256), Rgb(0x8a6aff), Rgb(0xb8b0d0), Border::Stones,
     Crystal, Tombstone, true},
}};

// A place for one prop on the ground; `big` picks which of the theme's two makers fills it.
struct Spot {
    float x, z, size;
    bool big;
};
// Clear of the cells (|x| < 2.5, -0.5 < z < 6.5) and of the half line at z = 3. The last
// row stands out on the flanks that only wide windows show.
constexpr std::array<Spot, 32> SPOTS{{
    {-3.9f, -0.7f, 1.0f, true}, {4.0f, -0.4f, 0.9f, true},  {-4.5f, 1.3f, 1.2f, true},
    {4.4f, 1.5f, 1.1f, true},   {-3.9f, 5.0f, 1.1f, true},  {3.9f, 4.8f, 1.0f, true},
    {-4.6f, 6.8f, 1.3f, true},  {4.6f, 6.6f, 1.2f, true},   {-4.2f, 8.8f, 1.2f, true},
    {4.2f, 9.0f, 1.3f, true},   {-1.9f, 9.0f, 1.2f, true},  {0.7f, 9.6f, 1.4f, true},
    {2.6f, 8.6f, 1.0f, true},   {-0.9f, 11.4f, 1.5f, true}, {-3.4f, 2.0f, 0.8f, false},
    {3.5f, 2.2f, 0.8f, false},  {-3.5f, 4.0f, 0.7f, false}, {3.6f, 3.9f, 0.8f, false},
    {-1.2f, 7.9f, 0.8f, false}, {1.5f, 7.8f, 0.7f, false},  {-3.3f, -1.7f, 0.7f, false},
    {3.3f, -1.8f, 0.8f, false}, {-6.6f, 0.4f, 1.3f, true},  {6.8f, 0.9f, 1.2f, true},
    {-7.2f, 4.2f, 1.4f, true},  {7.0f, 3.6f, 1.3f, true},   {-6.4f, 8.0f, 1.2f, true},
    {6.6f, 7.4f, 1.4f, true},   {-8.6f, 10.8f, 1.5f, true}, {8.4f, 11.2f, 1.4f, true},
    {-6.0f, 2.4f, 0.8f, false}, {6.1f, 5.6f, 0.8f, false},
}};

constexpr float GROUND_SIZE = 160.0f;
// The field is 5.7 wide and ends at x = 2.85, so the side borders stand just outside it. The back
// border does the same behind the field's end at z = 6.85.
constexpr float BORDER_X = 3.0f;
constexpr float BORDER_BACK = 7.2f;

void AddBorder(LookParts& out, const Theme& t) {
    // Counts on through both loops to keep the ids unique: 14 side pieces take 0 to 13, and the
    // back row takes 14 to 19.
    int n = 0;
    for (float z = -1.0f; z <= 6.6f; z += 1.0f) {
        // A gap where the halves meet.
        if (z > 2.4f && z < 3.6f) {
            // Of the steps from -1 to 6, only z = 3 falls in this range, leaving 7 pieces on each
            // side.
            continue;
        }
        for (float side : {-1.0f, 1.0f}) {
            BorderPiece(out, "Border" + std::to_string(n++), {side * BORDER_X, 0.0f, z}, false, t);
        }
    }
    // Stops at x = 2, since the rail of that piece already reaches the corner at 3.
    for (float x = -BORDER_X; x < BORDER_X - 0.1f; x += 1.0f) {
        BorderPiece(out, "Border" + std::to_string(n++), {x, 0.0f, BORDER_BACK}, true, t);
    }
}

void Dress(platform::SceneObject& root) {
    // The torches' flames flicker.
    platform::SceneObject* props = root.FindChild("Props");
    // Without a "Props" object there is nothing to dress.
    if (props == nullptr) {
        return;
    }
    // Fires are added below the flame, not below "Props", so the child count doesn't change during
    // the loop.
    for (size_t i = 0; i < props->ChildCount(); ++i) {
        platform::SceneObject& prop = props->Child(i);
        const std::string& name = prop.Name();
        // The length test comes first, because size() - 5 would wrap round for a shorter name.
        // "Prop15Flame" has 11 characters and is compared from position 6.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "Flame") == 0) {
            // A copy of the trail settings, toned down to fewer and smaller particles for a
            // standing torch. It keeps looping, as the trail does.
            platform::ParticleSettings fire = EffectLooks::FireTrail();
            fire.rate = 25.0f;
            fire.startSize = {0.06f, 0.12f};
            fire.lifetime = {0.2f, 0.4f};
            EffectLooks::AddEffect(prop, "Fire", fire);
        }
    }
}

platform::TemplateRef FromParts(std::string name, const LookParts& parts,
                                void (*dress)(platform::SceneObject&) = nullptr) {
    // Captures its own copy of the parts, because callers pass temporaries. The dressing runs
    // after the build, when the children it searches for exist; null means there is none.
    return platform::MakeTemplate(std::move(name), [parts, dress](platform::SceneObject& root) {
        PartBuilder::Build(root, root.engine().System<platform::GraphicsSystem>().Meshes(), parts);
        if (dress != nullptr) {
            dress(root);
        }
    });
}

LookParts Grid() {
    // Two empty parents, one for each half, so the cells of a side are grouped under one object.
    LookParts out{{.name = "Player"}, {.name = "Enemy"}};
    for (int y = 0; y < 6; ++y) {
        for (int x = -2; x <= 2; ++x) {
            const bool enemy = y >= 3;
            // A chessboard by parity. The lowest bit also works for negative x: at x = -1, y = 0
            // the sum is -1, whose lowest bit is 1, so the cell is dark.
            const bool light = ((x + y) & 1) == 0;
            const glm::vec4 colour = enemy ? (light ? Rgb(0xff9a8a) : Rgb(0xf07a6e))
                                           : (light ? Rgb(0x8ad8ff) : Rgb(0x6ac0f0));
            // The name carries the cell's coordinates, as in "Cell_-2_0". Lowered by 0.006 with
            // half a thickness of 0.01, the tile's top lies at 0.004, just above the field's top
            // at 0, so the two surfaces don't flicker through each other.
            out.push_back(
                {.name = "Cell_" + std::to_string(x) + "_" + std::to_string(y),
                 .parent = enemy ? "Enemy" : "Player",
                 .shape = Shape::RoundBox,
                 .size = {0.9f, 0.02f, 0.9f},
                 .position = EnvironmentLooks::CellPosition(x, y) + glm::vec3(0.0f, -0.006f, 0.0f),
                 .colour = colour});
        }
    }
    return out;
}

LookParts Highlight() {
    const glm::vec4 glowing = Rgb(0xfff07a);
    // The tile's top is at 0.014, clear of the grid cell's 0.004, so the highlight covers the cell
    // it is placed on.
    LookParts out{{.name = "Tile",
                   .shape = Shape::RoundBox,
                   .size = {0.86f, 0.02f, 0.86f},
                   .position = {0.0f, 0.004f, 0.0f},
                   .colour = Rgb(0xfff6c0),
                   .glow = 0.6f}};
    for (int i = 0; i < 4; ++i) {
        const bool alongX = i < 2;
        // Even numbers take the negative side and odd ones the positive: bars 0 and 1 run along x
        // at z = -0.47 and 0.47, bars 2 and 3 along z at the same x values. Their length of 1.0
        // makes them meet at the corners.
        const float side = (i % 2 == 0) ? -0.47f : 0.47f;
        out.push_back(
            {.name = "Edge" + std::to_string(i),
             .shape = Shape::Box,
             .size = alongX ? glm::vec3(1.0f, 0.04f, 0.07f) : glm::vec3(0.07f, 0.04f, 1.0f),
             .position = alongX ? glm::vec3(0.0f, 0.02f, side) : glm::vec3(side, 0.02f, 0.0f),
             .colour = glowing,
             .glow = 1.0f});
    }
    return out;
}

// Loops for as long as the highlight plays, unlike the one-shot effects. Without gravity the
// sparks simply rise, and the spawn radius of 0.45 keeps their starting points within the edge
// bars at 0.47.
void Sparkle(platform::SceneObject& root) {
    platform::ParticleSettings s;
    s.burst = 4;
    s.rate = 10.0f;
    s.loop = true;
    s.duration = 1.0f;
    s.lifetime = {0.5f, 0.9f};
    s.speed = {0.3f, 0.7f};
    s.startSize = {0.04f, 0.08f};
    s.startColour = {1.0f, 1.0f, 0.8f, 1.0f};
    s.endColour = {1.0f, 0.9f, 0.4f, 0.0f};
    s.gravity = glm::vec3(0.0f);
    s.direction = {0.0f, 1.0f, 0.0f};
    s.spread = 15.0f;
    s.spawnRadius = 0.45f;
    EffectLooks::AddEffect(root, "Sparkle", s);
}

}  // namespace

// Rows 3 and up move one unit back, which leaves z = 3 empty between the halves: y = 2 lies at z =
// 2, but y = 3 at z = 4. The border gap and the centre of the field rely on this.
glm::vec3 EnvironmentLooks::CellPosition(int x, int y) {
    return {static_cast<float>(x), 0.0f, static_cast<float>(y < 3 ? y : y + 1)};
}

LookParts EnvironmentLooks::Environment(int index) {
    // at() throws for an index outside the table. A negative index becomes a huge size_t and
    // throws as well.
    const Theme& t = THEMES.at(static_cast<size_t>(index));
    // The ground's top is at -0.005, a little under the field's top at 0, so the field shows
    // cleanly over it. "Props" has no shape and is there as the parent of everything P() makes.
    LookParts out{
        // Far past what any camera of the game sees, from a 9:21 phone to a wide
        // desktop window: no edge of the world and no clear colour shows.
        {.name = "Ground",
         .shape = Shape::Box,
         .size = {GROUND_SIZE, 0.2f, GROUND_SIZE},
         .position = {0.0f, -0.105f, 4.0f},
         .colour = t.ground},
        {.name = "Field",
         .shape = Shape::RoundBox,
         .size = {5.7f, 0.04f, 7.7f},
         .position = {0.0f, -0.02f, 3.0f},
         .colour = t.field},
        {.name = "Props"},
    };
    AddBorder(out, t);
    // The three looks of a group mirror and shift the same spots, so each reads differently.
    const int variant = index % ENV_PER_GROUP;
    const float mirror = variant == 1 ? -1.0f : 1.0f;
    int n = 0;
    for (const Spot& s : SPOTS) {
        // Variant 2 pushes spots 0.3 away from the middle on both sides, so they never move
        // towards the cells. The spot at (-3.4, 2.0) stays there in variant 0, lands at (3.4,
        // 2.25) in variant 1 and at (-3.7, 2.5) in variant 2.
        const glm::vec3 at(mirror * s.x + (variant == 2 ? 0.3f : 0.0f) * (s.x > 0 ? 1.0f : -1.0f),
                           0.0f, s.z + 0.25f * static_cast<float>(variant));
        const std::string id = "Prop" + std::to_string(n++);
        // n has already moved on, so an even n means an odd spot number. Of the ten small spots,
        // 15, 17, 19, 21 and 31 become torches in a theme that has them; the rest keep the small
        // prop.
        const bool torch = t.torches && !s.big && n % 2 == 0;
        if (torch) {
            Torch(out, id, at, 0.9f);
        } else {
            (s.big ? t.big : t.small)(out, id, at, s.size, t);
        }
    }
    return out;
}

std::vector<platform::TemplateRef> EnvironmentLooks::All() {
    std::vector<platform::TemplateRef> out;
    for (int group = 0; group < ENV_GROUPS; ++group) {
        for (int i = 0; i < ENV_PER_GROUP; ++i) {
            // The index has to stay within THEMES, so a larger number of groups or looks per group
            // needs more rows there.
            out.push_back(FromParts(EnvironmentName(group, i),
                                    Environment(group * ENV_PER_GROUP + i), Dress));
        }
    }
    // The grid needs no dressing, as it has neither flames nor particles.
    out.push_back(FromParts(GRID_MARKINGS, Grid()));
    out.push_back(FromParts(CELL_HIGHLIGHT, Highlight(), Sparkle));
    return out;
}

}  // namespace looks
