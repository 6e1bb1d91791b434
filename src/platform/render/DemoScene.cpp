/*
 * Fills a render list with a generated battle scene and can render it straight to a PNG. The
 * constructor uploads a small set of meshes once, and Build then places them again and again with
 * different matrices and colours, so the handles must stay alive until the list has been rendered.
 * Build goes from camera and ground to figures with their bars and labels, then the burst and the
 * screen items. Variation comes from a hash of the item's index, so equal options give an equal
 * list.
 */
#include "platform/render/DemoScene.h"

#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshFactory.h"

namespace platform {
namespace {

// Points are scaled first, then turned about y, then moved, so the position is not affected by the
// scale or the yaw.
glm::mat4 Trs(const glm::vec3& position, float yawDegrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// Small deterministic hash so the burst looks the same in every run.
float Hash01(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // The low 24 bits fit a float exactly, so the result covers 0 to 1 with both ends possible.
    return static_cast<float>(n & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

constexpr glm::vec4 kPlayerColours[] = {
    {0.27f, 0.62f, 0.98f, 1}, {0.36f, 0.82f, 0.55f, 1}, {0.99f, 0.78f, 0.25f, 1}};
constexpr glm::vec4 kEnemyColours[] = {
    {0.93f, 0.36f, 0.36f, 1}, {0.69f, 0.44f, 0.93f, 1}, {0.98f, 0.55f, 0.25f, 1}};
constexpr glm::vec4 kSkin{0.99f, 0.86f, 0.72f, 1};
constexpr glm::vec4 kDark{0.16f, 0.14f, 0.2f, 1};

}  // namespace

DemoScene::DemoScene(IRenderer& renderer)
    : renderer_(renderer),
      ground_(renderer.CreateMesh(MeshFactory::Plane({40.0f, 40.0f}))),
      tile_(renderer.CreateMesh(MeshFactory::RoundedBox({0.94f, 0.1f, 0.94f}, 0.04f, 2))),
      // Phone-sized detail: about 900 triangles per figure.
      body_(renderer.CreateMesh(MeshFactory::RoundedBox({1.0f, 1.0f, 1.0f}, 0.22f, 2))),
      sphere_(renderer.CreateMesh(MeshFactory::Sphere(0.5f, 16, 10))),
      eye_(renderer.CreateMesh(MeshFactory::Sphere(0.5f, 6, 4))),
      limb_(renderer.CreateMesh(MeshFactory::Capsule(0.5f, 2.0f, 10, 2))),
      cone_(renderer.CreateMesh(MeshFactory::Cone(0.5f, 1.0f, 12))),
      cylinder_(renderer.CreateMesh(MeshFactory::Cylinder(0.5f, 1.0f, 12))) {}

DemoScene::~DemoScene() {
    // The renderer is held by reference and must outlive the scene, since the meshes are given
    // back to it here.
    for (MeshHandle mesh : {ground_, tile_, body_, sphere_, eye_, limb_, cone_, cylinder_}) {
        renderer_.DestroyMesh(mesh);
    }
}

void DemoScene::AddFigure(RenderList& list, int index, const glm::vec3& position, bool enemy,
                          bool outlined) const {
    const glm::vec4 colour = enemy ? kEnemyColours[index % 3] : kPlayerColours[index % 3];
    // Enemies face the player's side (-z).
    const glm::mat4 root = Trs(position, enemy ? 180.0f : 0.0f, glm::vec3(0.8f));
    const auto part = [&](MeshHandle mesh, const glm::vec3& at, const glm::vec3& scale,
                          const glm::vec4& c) -> MeshDraw& {
        // The root's 0.8 scale applies to offsets as well as sizes: the head at 1.42 ends up 1.136
        // above the figure's position.
        MeshDraw& draw = list.AddMesh(mesh, root * Trs(at, 0.0f, scale), c);
        draw.outline = outlined;
        draw.outlineColour = {1.0f, 0.95f, 0.35f, 1.0f};
        draw.outlineWidth = 9.0f;
        return draw;
    };
    // Only the body casts the ground disc, which keeps it to one per figure.
    part(body_, {0, 0.75f, 0}, {0.8f, 0.7f, 0.6f}, colour).shadow = true;
    part(sphere_, {0, 1.42f, 0}, glm::vec3(0.62f), kSkin);
    // Eyes look along the model's forward (+z).
    part(eye_, {-0.12f, 1.47f, 0.27f}, glm::vec3(0.1f), kDark);
    part(eye_, {0.12f, 1.47f, 0.27f}, glm::vec3(0.1f), kDark);
    part(limb_, {-0.5f, 0.8f, 0}, {0.18f, 0.2f, 0.18f}, colour * glm::vec4(0.8f, 0.8f, 0.8f, 1));
    part(limb_, {0.5f, 0.8f, 0}, {0.18f, 0.2f, 0.18f}, colour * glm::vec4(0.8f, 0.8f, 0.8f, 1));
    part(cylinder_, {0, 0.22f, 0}, {0.55f, 0.44f, 0.4f}, kDark);
    part(cone_, {0, 1.86f, 0}, {0.4f, 0.4f, 0.4f}, enemy ? kDark : colour);
}

void DemoScene::Build(RenderList& list, const DemoSceneOptions& options) const {
    list.Clear();
    list.clearColour = {0.62f, 0.8f, 0.96f, 1.0f};
    list.camera.position = {0.0f, 9.6f, -6.4f};
    // A positive turn about x tips the +z view downwards. From height 9.6 the centre of the view
    // meets the ground about 9.27 further on, near z = 2.9, close to the middle of the ground
    // plane.
    list.camera.rotation = glm::angleAxis(glm::radians(46.0f), glm::vec3(1, 0, 0));
    list.camera.fieldOfView = 50.0f;
    list.camera.aspect = 0.0f;
    list.light = LightState{};

    list.AddMesh(ground_, Trs({0, 0, 3}, 0, glm::vec3(1)), {0.5f, 0.74f, 0.42f, 1});
    if (options.groundTiles) {
        for (int row = 0; row < 6; ++row) {
            for (int column = -2; column <= 2; ++column) {
                const bool enemyHalf = row >= 3;
                // The enemy half is shifted by one, so rows 0 to 2 lie at z 0 to 2 and rows 3 to 5
                // at z 4 to 6, with an empty strip at z = 3.
                const float z = static_cast<float>(enemyHalf ? row + 1 : row);
                // Masking the low bit also works for the negative columns, where % 2 could give
                // -1.
                const bool light = ((row + column) & 1) == 0;
                const glm::vec4 colour = enemyHalf ? (light ? glm::vec4(0.86f, 0.72f, 0.6f, 1)
                                                            : glm::vec4(0.8f, 0.64f, 0.53f, 1))
                                                   : (light ? glm::vec4(0.7f, 0.86f, 0.62f, 1)
                                                            : glm::vec4(0.62f, 0.79f, 0.55f, 1));
                list.AddMesh(tile_, Trs({static_cast<float>(column), 0.0f, z}, 0, glm::vec3(1)),
                             colour);
            }
        }
    }

    for (int i = 0; i < options.models; ++i) {
        // Fill the player's rows first, then the enemy's, wrapping over the grid.
        const int cell = i % 30;
        // Even cells go to the player and odd ones to the enemy, so the sides fill alternately.
        // Model 13 is an enemy in slot 6: column -1, row 1, z = 5. Model 30 lands on model 0's
        // cell again.
        const bool enemy = (cell % 2) == 1;
        const int slot = cell / 2;
        const int column = slot % 5 - 2;
        const int row = (slot / 5) % 3;
        const float z = enemy ? static_cast<float>(row + 4) : static_cast<float>(row);
        const glm::vec3 position(static_cast<float>(column), 0.05f, z);
        AddFigure(list, i, position, enemy, i < options.outlinedModels);
        if (options.healthBars) {
            // The hash of the index sets the fill between 0.35 and 1, so a bar is never drawn
            // empty.
            WorldImageDraw& bar = list.AddWorldImage(position + glm::vec3(0, 2.05f, 0),
                                                     {0.8f, 0.13f}, 0.35f + 0.65f * Hash01(i));
            bar.background = {0.12f, 0.1f, 0.14f, 0.9f};
            bar.fillColour = enemy ? glm::vec4(1, 0, 0, 1) : glm::vec4(0.3f, 0.9f, 0.35f, 1);
            bar.padding = 0.025f;
            bar.cornerRadius = 0.05f;
        }
        if (options.text) {
            TextDraw& label =
                list.AddText(std::to_string(1 + i % 5), position + glm::vec3(0.0f, 2.42f, 0.0f),
                             0.42f, {1, 1, 1, 1});
            label.outlineColour = {0.1f, 0.08f, 0.14f, 1};
            label.outlineWidth = 0.1f;
        }
    }

    // A burst over the middle of the field.
    const glm::vec3 burst(0.0f, 1.1f, 4.0f);
    // The burst widens from 0.9 towards 2.1 and starts over each second; at time 0.3 the spread is
    // 1.26.
    const float spread = 0.9f + 1.2f * std::fmod(options.time, 1.0f);
    for (int i = 0; i < options.particles; ++i) {
        // Steps of 7 keep the five hash inputs n to n + 4 of one particle apart from those of the
        // next.
        const auto n = static_cast<uint32_t>(i * 7 + 1);
        const float theta = glm::two_pi<float>() * Hash01(n);
        // An even height in -1..1 with an even angle spreads directions evenly over the sphere,
        // without crowding at the poles.
        const float z = Hash01(n + 1) * 2.0f - 1.0f;
        const float r = std::sqrt(1.0f - z * z);
        const glm::vec3 dir(r * std::cos(theta), z, r * std::sin(theta));
        const float distance = spread * (0.35f + 0.65f * Hash01(n + 2));
        const glm::vec4 colour = glm::mix(glm::vec4(1.0f, 0.95f, 0.4f, 0.95f),
                                          glm::vec4(1.0f, 0.45f, 0.15f, 0.8f), Hash01(n + 3));
        list.AddParticle(burst + dir * distance, 0.08f + 0.16f * Hash01(n + 4), colour);
    }

    if (options.text) {
        TextDraw& caption = list.AddText("MERGE!", {0.0f, 0.45f, 2.5f}, 0.62f, {1, 0.92f, 0.3f, 1});
        caption.outlineColour = {0.45f, 0.18f, 0.05f, 1};
        caption.outlineWidth = 0.12f;
    }

    if (options.screenUi) {
        list.AddScreenQuad({40, 50, 1000, 150}, {0.1f, 0.12f, 0.2f, 0.72f}).cornerRadius = 40;
        ScreenItem& level = list.AddScreenText("LEVEL 7", {40, 50, 1000, 150}, 92, {1, 1, 1, 1});
        level.outlineColour = {0.05f, 0.05f, 0.1f, 1};
        level.outlineWidth = 0.08f;
        // The dark quad sits 15 units below the orange one and is added first, so it shows as the
        // button's lower edge.
        list.AddScreenQuad({300, 1700, 480, 150}, {0.2f, 0.14f, 0.05f, 0.4f}).cornerRadius = 60;
        list.AddScreenQuad({300, 1685, 480, 150}, {1.0f, 0.67f, 0.15f, 1}).cornerRadius = 60;
        list.AddScreenText("FIGHT", {300, 1685, 480, 150}, 96, {1, 1, 1, 1}).outlineWidth = 0.08f;
    }
}

bool RenderDemoScene(IRenderer& renderer, TargetHandle target, const std::string& pngPath,
                     const DemoSceneOptions& options) {
    DemoScene scene(renderer);
    RenderList list;
    scene.Build(list, options);
    renderer.Render(list, target);
    const Bitmap image = renderer.ReadPixels(target);
    // An empty picture means the read failed and no file is written. The scene's meshes are
    // released on return, after the render and the read are done.
    return !image.Empty() && image.WritePng(pngPath);
}

}  // namespace platform
