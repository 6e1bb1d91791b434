/*
 * Drives the graphics system in a headless engine and checks what it would draw. Most tests build
 * objects, ask for a RenderList or step the driver, then read the list or the counters of the
 * system and of a NullRenderer; one test renders real pixels through a hidden window. The renderer
 * is attached by address, so it has to be detached before it goes away. The tests of off-screen
 * pictures count frames, so the number of steps between a request and its check is part of what
 * they verify.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/HeadlessDriver.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Outline.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "platform/graphics/WorldImage.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

struct GraphicsFixture : ::testing::Test {
    GraphicsFixture() {
        engine().CreateScene("g");
        graphics().SetRenderer(&null);
        SceneObject& cam = engine().CreateObject("cam");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 5, -6});
        cam.transform().LookAt({0, 0, 0});
        camera = &cam.AddComponent<Camera>();
    }
    // Runs before the members are destroyed, so the system and the renderer both still exist when
    // the pointer is cleared.
    ~GraphicsFixture() override { graphics().SetRenderer(nullptr); }
    Engine& engine() { return driver.engine(); }
    GraphicsSystem& graphics() { return engine().System<GraphicsSystem>(); }
    SceneObject& Model(const char* name, glm::vec3 at) {
        SceneObject& root = engine().CreateObject(name);
        root.transform().SetPosition(at);
        // The mesh hangs on a child, so what is set on the root, such as an Outline or SetActive,
        // has to reach it through the hierarchy.
        SceneObject& body = root.CreateChild("Body");
        body.AddComponent<MeshRenderer>(graphics().Meshes().Capsule(0.3f, 1.0f), glm::vec4(1));
        return root;
    }

    // Declared before the driver and therefore destroyed after it: the engine never outlives the
    // renderer it was given.
    NullRenderer null;
    // Seconds per step. The step counts in the tests rest on it: Step(4) is 0.2 s.
    HeadlessDriver driver{0.05};
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(GraphicsFixture, ModelOutlineFollowsTheRootsOutlineAndInactivePartsAreNotDrawn) {
    SceneObject& a = Model("a", {-1, 0, 0});
    SceneObject& b = Model("b", {1, 0, 0});
    auto& outline = a.AddComponent<Outline>();
    outline.colour = {1, 1, 0, 1};
    RenderList list;
    graphics().BuildRenderList(*camera, list);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_TRUE(list.meshes[0].outline);
    EXPECT_EQ(list.meshes[0].outlineColour, glm::vec4(1, 1, 0, 1));
    EXPECT_FALSE(list.meshes[1].outline);
    // Column 3 of the world matrix is the translation; x = 1 identifies b, so the draws come in
    // the order the models were made.
    EXPECT_FLOAT_EQ(list.meshes[1].world[3].x, 1.0f);
    // Sharing a shape shares the uploaded mesh.
    EXPECT_EQ(list.meshes[0].mesh, list.meshes[1].mesh);

    outline.SetEnabled(false);
    b.SetActive(false);
    // The same list is filled again; the size of one below also shows that a build replaces the
    // old entries instead of adding to them.
    graphics().BuildRenderList(*camera, list);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_FALSE(list.meshes[0].outline);
}

TEST_F(GraphicsFixture, HealthBarFillIsClampedAndFollowsItsObject) {
    SceneObject& bar = engine().CreateObject("bar");
    bar.transform().SetPosition({0, 2, 1});
    auto& img = bar.AddComponent<WorldImage>();
    // Past the full value of 1, so the entry in the list has to come out as exactly 1.
    img.fillAmount = 1.7f;
    RenderList list;
    graphics().BuildRenderList(*camera, list);
    ASSERT_EQ(list.worldImages.size(), 1u);
    EXPECT_FLOAT_EQ(list.worldImages[0].fill, 1.0f);
    EXPECT_EQ(list.worldImages[0].position, glm::vec3(0, 2, 1));
}

TEST_F(GraphicsFixture, PoolRecyclesAnEffectOnceItHasPlayed) {
    SceneObject& poolObj = engine().CreateObject(VFXPool::NAME);
    auto& pool = poolObj.AddComponent<VFXPool>();
    ASSERT_EQ(VFXPool::Find(engine()), &pool);
    auto fx = MakeTemplate("HitFx", [](SceneObject& root) {
        auto& p = root.AddComponent<ParticleEffect>();
        p.settings.burst = 12;
        p.settings.duration = 0.2f;
        p.settings.lifetime = {0.3f, 0.3f};
    });
    SceneObject& first = pool.Spawn(*fx, {1, 0, 1});
    EXPECT_EQ(first.Parent(), &poolObj);
    EXPECT_EQ(first.GetComponent<ParticleEffect>()->ParticleCount(), 12u);
    driver.Step(4);  // 0.2 s: emission over, particles still flying
    EXPECT_EQ(pool.InUse(), 1u);
    // Twelve steps in all, 0.6 s. Emission for 0.2 s and a life of 0.3 s end by 0.5 s at the
    // latest, so the object must be back in the pool.
    driver.Step(8);
    EXPECT_EQ(pool.InUse(), 0u);
    EXPECT_EQ(pool.Pooled(), 1u);
    // Switched off rather than destroyed, so this reference is still good for the comparison with
    // the next spawn.
    EXPECT_FALSE(first.ActiveSelf());

    // The next spawn reuses the same object, moved and playing again.
    SceneObject& second = pool.Spawn(*fx, {-2, 0, 3});
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.transform().Position(), glm::vec3(-2, 0, 3));
    EXPECT_TRUE(second.GetComponent<ParticleEffect>()->IsEmitting());
    // Two at once need two objects.
    SceneObject& third = pool.Spawn(*fx, {0, 0, 0});
    EXPECT_NE(&third, &second);
    EXPECT_EQ(pool.InUse(), 2u);
}

TEST_F(GraphicsFixture, ParticlesFadeAndDieAfterTheirLifetime) {
    // Declared outside the braces because the scope must close, and the effect start playing,
    // before the first list is built.
    ParticleEffect* effect = nullptr;
    {
        // Set up like a template: the settings are in place before it first plays.
        Engine::ConstructionScope scope(engine());
        effect = &engine().CreateObject("fx").AddComponent<ParticleEffect>();
        effect->settings.burst = 20;
        effect->settings.lifetime = {0.5f, 0.5f};
        effect->settings.duration = 0.1f;
    }
    ParticleEffect& p = *effect;
    RenderList list;
    graphics().BuildRenderList(*camera, list);
    EXPECT_EQ(list.particles.size(), 20u);
    float startAlpha = list.particles[0].colour.a;
    driver.Step(6);  // 0.3 s
    graphics().BuildRenderList(*camera, list);
    // At 0.3 s of a 0.5 s life nothing may have died yet; only the alpha has dropped.
    ASSERT_EQ(list.particles.size(), 20u);
    EXPECT_LT(list.particles[0].colour.a, startAlpha);
    // Now at 0.6 s: a particle born at the very end of emission, at 0.1 s, would have used up its
    // 0.5 s.
    driver.Step(6);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(GraphicsFixture, ANeverDrawnRunMakesNoParticlesAndDrawnOnesStillDo) {
    // A headless run says nothing will be drawn: effects play and end as before, with no
    // particles to move; the same effect in a drawn run has its burst.
    for (bool neverDrawn : {false, true}) {
        SCOPED_TRACE(neverDrawn ? "never drawn" : "drawn");
        // Set before the effect is made, because the burst already comes with its first play.
        graphics().SetNeverDrawn(neverDrawn);
        ParticleEffect* effect = nullptr;
        {
            Engine::ConstructionScope scope(engine());
            effect = &engine().CreateObject("fx").AddComponent<ParticleEffect>();
            effect->settings.burst = 20;
            effect->settings.rate = 40.0f;
            effect->settings.duration = 0.2f;
        }
        EXPECT_EQ(effect->ParticleCount(), neverDrawn ? 0u : 20u);
        EXPECT_TRUE(effect->IsEmitting());
        driver.Step(2);
        // Two steps are 0.1 s, in which a rate of 40 a second adds about four to the burst of 20.
        // Comparing two booleans lets both passes share the line: the count passes 20 exactly when
        // the run is drawn.
        EXPECT_EQ(effect->ParticleCount() > 20u, !neverDrawn);
        driver.Step(4);
        EXPECT_FALSE(effect->IsEmitting());
        // Both passes share one scene, so the effect is removed, with a step after the call,
        // before the next one is made.
        effect->sceneObject().Destroy();
        driver.Step(1);
    }
}

TEST_F(GraphicsFixture, DrawablesComingAndGoingKeepTheirOrderAndCount) {
    // Removal leaves holes that are closed later; the list keeps drawing order and counts
    // only what is listed.
    std::vector<SceneObject*> models;
    for (int i = 0; i < 200; ++i) {
        // The temporary string lives until the end of the whole statement, so the pointer from
        // c_str() is valid throughout the call to Model.
        models.push_back(&Model(("m" + std::to_string(i)).c_str(), {0, 0, 0}));
        // Red carries the model's number, so a draw can be traced back to its model. Whole numbers
        // this small are exact in a float, and the cast back loses nothing.
        models.back()->Child(0).GetComponent<MeshRenderer>()->colour.r = static_cast<float>(i);
    }
    driver.Step(1);
    EXPECT_EQ(graphics().DrawableCount(), 200u);
    for (int i = 0; i < 200; i += 2) {
        models[static_cast<size_t>(i)]->SetActive(false);
    }
    EXPECT_EQ(graphics().DrawableCount(), 100u);
    // A model shown again joins at the end instead of taking back its old place, which is why 0
    // comes last in the expected order.
    models[0]->SetActive(true);
    EXPECT_EQ(graphics().DrawableCount(), 101u);
    RenderList list;
    graphics().BuildRenderList(*camera, list);
    std::vector<int> order;
    for (const MeshDraw& d : list.meshes) {
        order.push_back(static_cast<int>(d.colour.r));
    }
    // The odd ones in the order they came, then the one shown again.
    std::vector<int> expected;
    for (int i = 1; i < 200; i += 2) {
        expected.push_back(i);
    }
    expected.push_back(0);
    EXPECT_EQ(order, expected);
    for (int i = 1; i < 200; i += 2) {
        models[static_cast<size_t>(i)]->SetActive(false);
    }
    // The even models from 2 to 198 were hidden earlier and the odd ones just now, which leaves
    // model 0 alone.
    EXPECT_EQ(graphics().DrawableCount(), 1u);
    graphics().BuildRenderList(*camera, list);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].colour.r, 0.0f);
}

TEST(GraphicsGlTest, TransparentPictureKeepsClearCornersAroundTheModel) {
    // An unset variable gives null, which ASSERT_STREQ counts as a mismatch, so the test stops
    // here before it opens a window.
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
    HeadlessDriver driver;
    Engine& engine = driver.engine();
    engine.CreateScene("photo");
    WindowOptions wo;
    wo.hidden = true;
    auto window = Window::Create(wo);
    ASSERT_NE(window, nullptr);
    RendererOptions ro;
    ro.windowSize = window->DrawableSize();
    auto renderer = Renderer::Create(ro);
    ASSERT_NE(renderer, nullptr);
    auto& graphics = engine.System<GraphicsSystem>();
    graphics.SetRenderer(renderer.get());

    SceneObject& cam = engine.CreateObject("cam");
    cam.transform().SetPosition({0, 1, -4});
    cam.transform().LookAt({0, 0.5f, 0});
    auto& camera = cam.AddComponent<Camera>();
    SceneObject& model = engine.CreateObject("model");
    model.AddComponent<MeshRenderer>(graphics.Meshes().Sphere(0.6f), glm::vec4(0.9f, 0.3f, 0.2f, 1))
        .castShadow = true;
    model.transform().SetPosition({0, 0.6f, 0});
    // With shadow casting and an outline both on, the corner check covers those extra draws as
    // well as the ball.
    model.AddComponent<Outline>();

    // The background is zero in alpha too, so a pixel that nothing touched reads back as alpha 0.
    Bitmap image = graphics.RenderToImage(camera, {256, 256}, glm::vec4(0));
    ASSERT_EQ(image.Width(), 256);
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) {
        EXPECT_EQ(image.Pixel(x, y).a, 0) << x << "," << y;
    }
    // The camera aims at height 0.5 and the ball spans 0 to 1.2, so the middle pixel lands on it.
    glm::u8vec4 centre = image.Pixel(128, 128);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, centre.b);  // the red ball, lit
    // There is no fixture here to detach it, and the renderer, declared after the driver, is
    // destroyed first.
    graphics.SetRenderer(nullptr);
}

TEST_F(GraphicsFixture, AnOffScreenCameraDrawsItsLayerIntoItsPictureWhileThePictureIsShown) {
    // A layer number, not a mask: the cameras test bit 8, so the mask value is 1 << 8 = 256.
    constexpr int FIGURES = 8;
    Model("world", {0, 0, 0});
    SceneObject& figure = Model("figure", {0, -500, 0});
    figure.GetComponentInChildren<MeshRenderer>()->layer = FIGURES;
    // Clears just this bit, so the window's camera goes on drawing the other layers it had.
    camera->cullingMask &= ~(1u << FIGURES);
    SceneObject& cam = engine().CreateObject("figureCam");
    cam.transform().SetPosition({0, -499, 4});
    cam.transform().LookAt({0, -500, 0});
    auto& figureCamera = cam.AddComponent<Camera>();
    figureCamera.cullingMask = 1u << FIGURES;
    figureCamera.targetSize = {64, 64};

    RenderList list;
    graphics().BuildRenderList(*camera, list);
    EXPECT_EQ(list.meshes.size(), 1u) << "the window's camera leaves the figure out";
    graphics().BuildRenderList(figureCamera, list);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_FLOAT_EQ(list.meshes[0].world[3].y, -500.0f);
    // Adding a second camera, which has no MainCamera tag, must not change which one is the main
    // camera.
    EXPECT_EQ(Camera::Main(engine()), camera);

    TargetHandle picture = figureCamera.TargetTexture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(null.TargetSize(picture), glm::ivec2(64, 64));
    EXPECT_EQ(figureCamera.TargetTexture(), picture) << "one picture, made once";
    driver.Step();
    EXPECT_EQ(graphics().OffScreenRenders(), 1) << "a new picture is drawn once";
    driver.Step();
    EXPECT_EQ(graphics().OffScreenRenders(), 0) << "nobody shows it";

    // Shown on screen: drawn in every following frame.
    int overlay = graphics().AddOverlay([picture](RenderList& l) {
        l.AddScreenQuad({0, 0, 100, 100}, glm::vec4(1)).texture = picture;
    });
    driver.Step(2);
    // The counter covers the latest frame, not the whole run: after two steps it is still 1.
    EXPECT_EQ(graphics().OffScreenRenders(), 1);
    graphics().RemoveOverlay(overlay);
    driver.Step(2);
    EXPECT_EQ(graphics().OffScreenRenders(), 0);

    figureCamera.targetSize = {32, 32};
    // The new size takes hold by this request, which returns a different handle. The null renderer
    // reports a released target as size 0 by 0, and the checks below rely on that.
    TargetHandle resized = figureCamera.TargetTexture();
    EXPECT_NE(resized, picture);
    EXPECT_EQ(null.TargetSize(picture), glm::ivec2(0, 0)) << "the old picture is released";
    cam.Destroy();
    driver.Step();
    EXPECT_EQ(null.TargetSize(resized), glm::ivec2(0, 0)) << "released with its camera";
}

// A live figure's picture is held only while something shows it: asked for while the window's
// frame is built (as a raw image does), it is drawn before that frame; unshown for a while, or
// its camera off, it goes, and asked for again it is made and drawn anew.
TEST_F(GraphicsFixture, ACameraPictureIsHeldOnlyWhileShownAndDrawnBeforeTheFrameThatFirstShowsIt) {
    Model("world", {0, 0, 0});
    SceneObject& cam = engine().CreateObject("figureCam");
    auto& figureCamera = cam.AddComponent<Camera>();
    figureCamera.targetSize = {32, 32};
    driver.Step();
    EXPECT_EQ(graphics().TargetsHeld(), 0) << "no picture before anyone asks for one";

    bool showing = true;
    std::vector<TargetHandle> drawn;
    // The overlay runs while the window's list is being built, so the picture is first asked for
    // in the middle of a frame. The locals it captures by reference must outlive the last step.
    graphics().AddOverlay([&](RenderList& l) {
        if (showing) {
            TargetHandle t = figureCamera.TargetTexture();
            l.AddScreenQuad({0, 0, 10, 10}, glm::vec4(1)).texture = t;
            drawn.push_back(t);
        }
    });
    std::vector<int> skipped;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            driver.Step();
            // Gathered for every frame stepped through here and checked at the end: a count above
            // 0 would mean that a draw named a target no longer held.
            skipped.push_back(null.LastFrame().skippedDraws);
        }
    };
    const int before = null.FramesRendered();
    step(1);
    EXPECT_EQ(graphics().OffScreenRenders(), 1) << "drawn in the frame that first shows it";
    // One step renders two lists: the picture's own, then the window's.
    EXPECT_EQ(null.FramesRendered(), before + 2);
    const TargetHandle first = drawn.back();

    // The overlay stays registered but stops asking for the picture, which starts the unshown
    // count.
    showing = false;
    // At exactly the limit the picture must still exist; the two further steps take it past the
    // limit.
    step(GraphicsSystem::UNSHOWN_FRAMES_KEPT);
    EXPECT_EQ(null.TargetSize(first), glm::ivec2(32, 32)) << "kept for a while";
    step(2);
    EXPECT_EQ(graphics().TargetsHeld(), 0);
    EXPECT_EQ(null.TargetSize(first), glm::ivec2(0, 0)) << "let go once unshown for a while";

    showing = true;
    step(1);
    EXPECT_NE(drawn.back(), first) << "made anew";
    EXPECT_EQ(graphics().OffScreenRenders(), 1) << "and drawn before it is shown";
    const TargetHandle second = drawn.back();

    // Off: let go at once; an image asks an off camera for nothing.
    showing = false;
    cam.SetActive(false);
    // No step lies between switching the camera off and this check, so the release has to happen
    // within SetActive itself.
    EXPECT_EQ(null.TargetSize(second), glm::ivec2(0, 0)) << "let go with its camera off";
    cam.SetActive(true);
    showing = true;
    step(2);
    EXPECT_EQ(graphics().OffScreenRenders(), 1);
    EXPECT_EQ(null.TargetSize(drawn.back()), glm::ivec2(32, 32));
    for (size_t i = 0; i < skipped.size(); ++i) {
        EXPECT_EQ(skipped[i], 0) << "frame " << i << " named a picture let go";
    }
}

// The window shows the frame before just ahead of the window's own frame: after the
// off-screen pictures (which draw into their own targets) and never while drawing is off.
TEST_F(GraphicsFixture, TheFrameBeforeIsShownJustBeforeTheWindowsFrameIsDrawn) {
    Model("world", {0, 0, 0});
    SceneObject& cam = engine().CreateObject("figureCam");
    auto& figureCamera = cam.AddComponent<Camera>();
    figureCamera.targetSize = {32, 32};
    // Shown on screen, so the figure's picture is drawn in every frame.
    TargetHandle picture = figureCamera.TargetTexture();
    graphics().AddOverlay([picture](RenderList& l) {
        l.AddScreenQuad({0, 0, 10, 10}, glm::vec4(1)).texture = picture;
    });
    // Gets the new picture's first draw out of the way, so the frame measured below is an ordinary
    // one with two renders.
    driver.Step();

    std::vector<int> renderedWhenShown;
    // Storing the render count at the moment of the call places the callback between two renders:
    // one more than before means the picture is done and the window's frame is not.
    graphics().SetBeforeWindowFrame([&] { renderedWhenShown.push_back(null.FramesRendered()); });
    const int before = null.FramesRendered();
    driver.Step();
    ASSERT_EQ(renderedWhenShown.size(), 1u);
    EXPECT_EQ(graphics().OffScreenRenders(), 1);
    EXPECT_EQ(renderedWhenShown[0], before + 1) << "after the picture, before the window";
    EXPECT_EQ(null.FramesRendered(), before + 2);

    graphics().SetDrawingEnabled(false);
    driver.Step();
    EXPECT_EQ(renderedWhenShown.size(), 1u) << "no frame drawn, none shown";
    graphics().SetDrawingEnabled(true);
    driver.Step();
    EXPECT_EQ(renderedWhenShown.size(), 2u);
    // The callback refers to locals of this test, which are gone by the time the fixture is torn
    // down.
    graphics().SetBeforeWindowFrame(nullptr);
}
