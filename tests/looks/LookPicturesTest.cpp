// Renders the looks off-screen and writes the pictures into the build folder
// (MA_BINARY_DIR/looks/*.png) for checking them by eye.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "looks/EnvironmentLooks.h"
#include "looks/LookCatalog.h"
#include "looks/PreviewEvents.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using looks::EnvironmentLooks;
using platform::Bitmap;
using platform::Camera;
using platform::SceneObject;

namespace {

// All the tests share this folder, so every picture name has to differ from the others across the
// whole suite.
const std::filesystem::path OUT = std::filesystem::path(MA_BINARY_DIR) / "looks";

// Every test gets its own engine, window and renderer. The graphics system is handed only a plain
// pointer to the renderer, so the fixture has to keep the renderer alive for as long as it is set
// there.
class LookPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // With the variable unset, SDL_getenv gives null, which ASSERT_STREQ treats as different
        // from "offscreen", so the test stops here instead of opening a window on a real display.
        // A failed ASSERT in SetUp makes gtest skip the test body, though TearDown still runs.
        ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
        platform::WindowOptions wo;
        wo.hidden = true;
        window = platform::Window::Create(wo);
        ASSERT_NE(window, nullptr);
        platform::Log::Info("looks pictures: video driver " + window->VideoDriver() + ", " +
                            window->GlVersion());
        platform::RendererOptions ro;
        // The window has to exist before the renderer, because the size and the choice between
        // desktop GL and GLES are read from the window that was really created.
        ro.windowSize = window->DrawableSize();
        ro.gles = window->IsGles();
        renderer = platform::Renderer::Create(ro);
        ASSERT_NE(renderer, nullptr);
        graphics().SetRenderer(renderer.get());
        std::filesystem::create_directories(OUT);
    }
    // This runs before the members are destroyed, so the engine lets go of the renderer pointer
    // while the renderer still exists.
    void TearDown() override { graphics().SetRenderer(nullptr); }

    platform::Engine& engine() { return driver.engine(); }
    platform::GraphicsSystem& graphics() { return engine().System<platform::GraphicsSystem>(); }

    // The checks are EXPECTs, so a failed write is reported with its file name and the picture is
    // still returned. The animation scene test compares the returned pixels, while the other
    // callers only want the file.
    Bitmap Shoot(const Camera& camera, glm::ivec2 size, const std::string& file) {
        Bitmap image = graphics().RenderToImage(camera, size);
        EXPECT_FALSE(image.Empty());
        EXPECT_TRUE(image.WritePng((OUT / file).string())) << file;
        return image;
    }

    Camera& AddCamera(platform::Scene& scene, glm::vec3 at, glm::vec3 target, float fov) {
        SceneObject& cam = scene.CreateObject("PictureCamera");
        cam.transform().SetPosition(at);
        // LookAt works from the current position to the target, so the position has to be set
        // first.
        cam.transform().LookAt(target);
        auto& camera = cam.AddComponent<Camera>();
        camera.fieldOfView = fov;
        camera.clearColour = looks::Rgb(0xdfe8f2);
        return camera;
    }

    // The position and yaw (in degrees) go on a holder object and the look becomes its child,
    // which leaves the template's own root transform untouched. The child is returned, not the
    // holder, so moving the result moves it relative to the holder.
    SceneObject& Place(platform::Scene& scene, const std::string& name, glm::vec3 at,
                       float yaw = 0.0f) {
        SceneObject& holder = scene.CreateObject(name + "Holder");
        holder.transform().SetPosition(at);
        holder.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        SceneObject& made = engine().Instantiate(name, &holder);
        // Only objects with an Animator play clips that raise events, so only they get the
        // component that receives them.
        if (made.GetComponent<platform::Animator>() != nullptr) {
            made.AddComponent<looks::PreviewEvents>();
        }
        return made;
    }

    // Each step is a sixtieth of a second, so Step(10) is about 0.17 s. Members are destroyed in
    // reverse order of declaration: the renderer first, then the window, then the engine inside
    // the driver.
    platform::HeadlessDriver driver{1.0 / 60.0};
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
};

// Mean difference of the two pictures in a square around a pixel.
float Difference(const Bitmap& a, const Bitmap& b, glm::vec2 at, int half) {
    float sum = 0.0f;
    int n = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
        for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
            // Pixels outside the picture are left out of both the sum and the count, so a square
            // at the edge is not diluted. The limits come from the first picture alone, so both
            // must have the same size.
            if (x < 0 || y < 0 || x >= a.Width() || y >= a.Height()) {
                continue;
            }
            // The conversion to float comes before the subtraction, so the result can go below
            // zero before abs is taken, which unsigned channels could not do.
            const glm::vec4 d = glm::abs(glm::vec4(a.Pixel(x, y)) - glm::vec4(b.Pixel(x, y)));
            sum += d.r + d.g + d.b;
            ++n;
        }
    }
    // A square wholly outside the picture yields 0, which reads as "no difference" and so fails
    // the caller's threshold.
    return n == 0 ? 0.0f : sum / static_cast<float>(n);
}

}  // namespace

// The animation test scene shows every look: each look's middle differs from the same view
// without the looks.
TEST_F(LookPictures, AnimationTestSceneShowsAllTwentyEightLooks) {
    platform::Scene& scene = engine().CreateScene("animation-test");
    looks::BuildAnimationTestScene(scene);
    driver.Step(10);
    Camera* camera = Camera::Main(engine());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->sceneObject().Tag(), "MainCamera");
    const Bitmap full = Shoot(*camera, {540, 960}, "animation_test_scene.png");

    // The tag sits on the holders, and the look itself is each holder's first child.
    std::vector<SceneObject*> holders = engine().FindAllWithTag("Player");
    ASSERT_EQ(holders.size(), 28u);
    for (SceneObject* h : holders) {
        ASSERT_GT(h->ChildCount(), 0u);
        EXPECT_NE(h->Child(0).GetComponent<platform::Animator>(), nullptr) << h->Name();
        // Nothing is stepped between the two pictures, so every animation stands still and the
        // hidden looks are the only change in the scene. A step in between would let other
        // movement count as a difference.
        h->SetActive(false);
    }
    const Bitmap empty = Shoot(*camera, {540, 960}, "animation_test_scene_empty.png");
    int shown = 0;
    for (SceneObject* h : holders) {
        // The looks are roughly one unit tall, so 0.45 above the holder's position lands on the
        // body. Hiding a holder does not move it, so its position can still be read here.
        const auto at =
            camera->WorldToScreenPoint(h->transform().Position() + glm::vec3(0, 0.45f, 0));
        ASSERT_TRUE(at.has_value()) << h->Name();
        EXPECT_GT(at->x, 20.0f) << h->Name() << " inside the picture";
        EXPECT_LT(at->x, 520.0f) << h->Name();
        EXPECT_GT(at->y, 20.0f) << h->Name();
        EXPECT_LT(at->y, 940.0f) << h->Name();
        const float d = Difference(full, empty, {at->x, at->y}, 3);
        EXPECT_GT(d, 40.0f) << h->Name();
        // The count uses the same threshold as the check above it, so the total at the end tells
        // how many looks were visible even when several fail.
        shown += d > 40.0f ? 1 : 0;
    }
    EXPECT_EQ(shown, 28);
}

// Close-ups of four looks at a time, and the same four in each animation state.
TEST_F(LookPictures, CloseUpsAndPoses) {
    platform::Scene& scene = engine().CreateScene("closeups");
    looks::RegisterLooks(engine());
    SceneObject& ground = scene.CreateObject("Ground");
    ground.AddComponent<platform::MeshRenderer>(graphics().Meshes().Plane({60.0f, 60.0f}),
                                                looks::Rgb(0xeef0e4));
    // This vector has the same name as the namespace. Expressions such as looks::LookName still
    // compile, because a name in front of :: is looked up only among namespaces, types and
    // templates.
    std::vector<SceneObject*> looks;
    for (int kind : {looks::LOOK_MELEE, looks::LOOK_RANGED}) {
        for (int level = 0; level < looks::LOOK_LEVELS; ++level) {
            // Four looks stand in a row, at x = -1.8, -0.6, 0.6 and 1.8, and the rows are 4 units
            // apart. Kind 1 at level 5 gets x = 1 * 1.2 - 1.8 = -0.6 and z = -(4 + 1) * 4 = -20,
            // which is group 5 in the loops below.
            const float x = static_cast<float>(level % 4) * 1.2f - 1.8f;
            const float z = -static_cast<float>(kind * 4 + level / 4) * 4.0f;
            looks.push_back(&Place(scene, looks::LookName(kind, level), {x, 0.0f, z}));
        }
    }
    driver.Step(3);
    for (int group = 0; group < 8; ++group) {
        const float z = -static_cast<float>(group) * 4.0f;
        // The looks face +z, so this camera on the +z side sees their faces. With rows 4 apart, a
        // distance of 4.2 puts it just beyond the neighbouring row.
        Camera& camera = AddCamera(scene, {0.0f, 1.5f, z + 4.2f}, {0.0f, 0.5f, z}, 40.0f);
        Shoot(camera, {720, 405}, "closeup_" + std::to_string(group) + ".png");
        // From behind, as the player sees the own army.
        Camera& back = AddCamera(scene, {0.0f, 2.0f, z - 4.2f}, {0.0f, 0.5f, z}, 40.0f);
        Shoot(back, {720, 405}, "closeup_back_" + std::to_string(group) + ".png");
        camera.sceneObject().Destroy();
        back.sceneObject().Destroy();
        // The step lets the engine carry on without the two destroyed cameras before the next pair
        // is made.
        driver.Step(1);
    }

    // The looks of the first row in each state, sampled mid-clip.
    const char* states[] = {"Move", "Run", "Attack", "Skill", "Die", "Victory"};
    // The times pair with the states by index, so both arrays must keep the same length and order.
    // Idle is not listed because it is the default state and the close-ups above already show it.
    const float times[] = {0.3f, 0.15f, 0.4f, 0.35f, 1.1f, 0.4f};
    for (size_t s = 0; s < std::size(states); ++s) {
        for (SceneObject* look : looks) {
            look->GetComponent<platform::Animator>()->Play(states[s]);
        }
        driver.StepSeconds(times[s]);
        // Groups 0 and 1 are melee levels 0 to 7, groups 4 and 5 the same levels of the ranged
        // kind. Every look plays the state, but only these rows are photographed.
        for (int group : {0, 1, 4, 5}) {
            const float z = -static_cast<float>(group) * 4.0f;
            Camera& camera = AddCamera(scene, {2.2f, 1.6f, z + 3.8f}, {0.0f, 0.5f, z}, 40.0f);
            Shoot(camera, {720, 405},
                  std::string("pose_") + states[s] + "_" + std::to_string(group) + ".png");
            camera.sceneObject().Destroy();
        }
        driver.Step(1);
    }
}

// The bonus bat close up from where the battle camera sees it, at three moments of a beat.
TEST_F(LookPictures, BatInFlight) {
    platform::Scene& scene = engine().CreateScene("bat");
    looks::RegisterLooks(engine());
    SceneObject& ground = scene.CreateObject("Ground");
    ground.AddComponent<platform::MeshRenderer>(graphics().Meshes().Plane({60.0f, 60.0f}),
                                                looks::Rgb(0x9bd873));
    Place(scene, looks::BAT_LOOK, {0.0f, 1.0f, 0.0f});
    Camera& camera = AddCamera(scene, {0.0f, 3.4f, -2.6f}, {0.0f, 1.0f, 0.0f}, 40.0f);
    driver.Step(1);
    for (int i = 0; i < 3; ++i) {
        Shoot(camera, {480, 360}, "bat_" + std::to_string(i) + ".png");
        // The wings beat three times a second, so a beat lasts 20 frames. A twelfth of a second is
        // 5 frames, which sets the pictures a quarter of a beat apart.
        driver.StepSeconds(1.0 / 12.0);
    }
}

// Each battlefield with its markings, a highlighted cell and a few units, through a camera
// like the game's (behind the player's side, looking down the field).
TEST_F(LookPictures, Battlefields) {
    looks::RegisterLooks(engine());
    for (int group = 0; group < looks::ENV_GROUPS; ++group) {
        for (int index = 0; index < looks::ENV_PER_GROUP; ++index) {
            platform::Scene& scene = engine().CreateScene("battlefield");
            const std::string env = looks::EnvironmentName(group, index);
            engine().Instantiate(env);
            engine().Instantiate(looks::GRID_MARKINGS);
            SceneObject& highlight = engine().Instantiate(looks::CELL_HIGHLIGHT);
            highlight.transform().SetPosition(EnvironmentLooks::CellPosition(1, 1));
            for (int i = 0; i < 5; ++i) {
                // The formula spreads the levels so that neighbouring units and successive
                // battlefields differ. In group 0, index 0, the unit i = 4 gets level 12, and its
                // opponent gets (12 + 4) % 14 = 2.
                const int level = (i * 3 + group * 5 + index) % looks::LOOK_LEVELS;
                Place(scene, looks::LookName(i % 2, level),
                      EnvironmentLooks::CellPosition(i - 2, i % 3), 0.0f);
                // The enemies fill the columns from the other side, in rows 3 to 5, and are turned
                // by 180 degrees to face the player's rows 0 to 2.
                Place(scene, looks::LookName((i + 1) % 2, (level + 4) % looks::LOOK_LEVELS),
                      EnvironmentLooks::CellPosition(2 - i, 3 + i % 3), 180.0f);
            }
            Place(scene, looks::PROJECTILE_FIRE_ARROW, {0.5f, 1.5f, 3.0f});
            Place(scene, looks::PROJECTILE_LIGHTNING_BALL, {-1.0f, 0.6f, 2.5f});
            driver.Step(20);
            SceneObject& cam = scene.CreateObject("GameCamera");
            cam.transform().SetPosition({0.0f, 9.6f, -6.4f});
            cam.transform().SetEulerAngles({46.0f, 0.0f, 0.0f});
            auto& camera = cam.AddComponent<Camera>();
            camera.fieldOfView = 54.0f;
            camera.clearColour = looks::Rgb(0x9ad0f0);
            Shoot(camera, {540, 960}, env + ".png");
            // The index moves up while roots are being destroyed, so this relies on Destroy
            // leaving the list of roots unchanged until the next step. Clearing everything keeps
            // one battlefield out of the next one's picture.
            for (size_t r = 0; r < scene.RootCount(); ++r) {
                scene.Root(r).Destroy();
            }
            driver.Step(1);
        }
    }
}

// The projectiles and a moment of each effect.
TEST_F(LookPictures, ProjectilesAndEffects) {
    platform::Scene& scene = engine().CreateScene("fx");
    looks::RegisterLooks(engine());
    SceneObject& ground = scene.CreateObject("Ground");
    ground.AddComponent<platform::MeshRenderer>(graphics().Meshes().Plane({60.0f, 60.0f}),
                                                looks::Rgb(0x4a5a6a));
    const char* projectiles[] = {looks::PROJECTILE_BULLET, looks::PROJECTILE_ARROW,
                                 looks::PROJECTILE_LIGHTNING_BALL, looks::PROJECTILE_FIRE_ARROW};
    for (int i = 0; i < 4; ++i) {
        // Projectiles point along +z, so a yaw of 90 degrees turns them along +x and shows them
        // side-on to the camera. They stand at x = -1.35, -0.45, 0.45 and 1.35.
        Place(scene, projectiles[i], {static_cast<float>(i) * 0.9f - 1.35f, 0.8f, 2.0f}, 90.0f);
    }
    const char* effects[] = {looks::FX_HIT,
                             looks::FX_SPAWN,
                             looks::FX_LEVEL_UP,
                             looks::FX_WIN,
                             looks::FX_IMPACT_BULLET,
                             looks::FX_IMPACT_ARROW,
                             looks::FX_IMPACT_LIGHTNING,
                             looks::FX_FIRE_BLAST,
                             looks::FX_DEATH};
    for (int i = 0; i < 9; ++i) {
        // The effects form a grid of three columns and three rows. Effect 5 gets x = 2 * 1.6 - 1.6
        // = 1.6 and z = -1.6.
        Place(scene, effects[i],
              {static_cast<float>(i % 3) * 1.6f - 1.6f, 0.3f, -static_cast<float>(i / 3) * 1.6f});
    }
    // Eight frames are about 0.13 s: the bursts have started, and their short-lived particles have
    // not yet run out.
    driver.Step(8);
    Camera& camera = AddCamera(scene, {0.0f, 4.5f, 6.5f}, {0.0f, 0.3f, -0.6f}, 45.0f);
    Shoot(camera, {540, 720}, "projectiles_and_effects.png");
}
