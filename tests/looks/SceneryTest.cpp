/*
 * Checks everything in the look catalogue that is not a unit: battlefields, grid markings, the
 * cell highlight, projectiles, effects and the bat, as well as the animation test scene. A test
 * makes an object by its catalogue name through LooksFixture, steps the engine where motion or
 * particles matter, and then measures world bounds, transforms, glow or particle counts. Several
 * heights are tied together across the tests: ground at 0, then the markings, the shadows at 0.01
 * and the highlight above them. Only the last test sets a renderer, and it must unset it again
 * before that renderer goes away.
 */
#include <set>
#include <sstream>

#include "LooksFixture.h"
#include "looks/EnvironmentLooks.h"
#include "looks/PreviewEvents.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderList.h"

using looks::EnvironmentLooks;
using looks_test::Box3;
using looks_test::LooksFixture;
using looks_test::WorldBounds;
using platform::ParticleEffect;
using platform::SceneObject;

namespace {

// The test works on the ground plane and ignores height. The comparisons are strict, so boxes that
// merely touch do not overlap: one that starts at x = 3 is clear of an area that ends at x = 3.
bool Overlaps(const Box3& box, float minX, float maxX, float minZ, float maxZ) {
    return box.max.x > minX && box.min.x < maxX && box.max.z > minZ && box.min.z < maxZ;
}

std::vector<std::string> EnvironmentNames() {
    std::vector<std::string> out;
    for (int g = 0; g < looks::ENV_GROUPS; ++g) {
        for (int i = 0; i < looks::ENV_PER_GROUP; ++i) {
            out.push_back(looks::EnvironmentName(g, i));
        }
    }
    return out;
}

}  // namespace

TEST_F(LooksFixture, EveryCatalogueNameIsRegistered) {
    std::vector<std::string> names = EnvironmentNames();
    for (const looks_test::LookId& id : looks_test::AllLooks()) {
        names.push_back(looks::LookName(id.kind, id.level));
        // Both lookups must return the very same template object, not just an equal one.
        EXPECT_EQ(looks::LookTemplate(id.kind, id.level),
                  engine().FindTemplate(looks::LookName(id.kind, id.level)));
    }
    for (const char* n :
         {looks::PROJECTILE_BULLET, looks::PROJECTILE_ARROW, looks::PROJECTILE_LIGHTNING_BALL,
          looks::PROJECTILE_FIRE_ARROW, looks::FX_HIT, looks::FX_SPAWN, looks::FX_LEVEL_UP,
          looks::FX_WIN, looks::FX_IMPACT_BULLET, looks::FX_IMPACT_ARROW,
          looks::FX_IMPACT_LIGHTNING, looks::FX_FIRE_BLAST, looks::FX_DEATH, looks::GRID_MARKINGS,
          looks::CELL_HIGHLIGHT, looks::BAT_LOOK}) {
        names.push_back(n);
    }
    for (const std::string& n : names) {
        // The name is asserted before it is made, so a missing entry ends the test with that name
        // instead of failing inside Instantiate.
        ASSERT_NE(engine().FindTemplate(n), nullptr) << n;
        EXPECT_NO_THROW(Make(n)) << n;
    }
    EXPECT_EQ(looks::LookName(looks::LOOK_RANGED, 13), "Look_Ranged_13");
    // Valid levels run from 0 to LOOK_LEVELS - 1. Asking for the template one past the end gives
    // null, whereas asking for the name of an unknown kind throws.
    EXPECT_EQ(looks::LookTemplate(looks::LOOK_MELEE, looks::LOOK_LEVELS), nullptr);
    EXPECT_THROW(looks::LookName(2, 0), std::out_of_range);
}

// The pool takes an effect back once none of its particles is left; a hit must be over
// well before the next one.
TEST_F(LooksFixture, EffectsBurstAtOnceAndAreGoneWithinTwoAndAHalfSeconds) {
    for (const char* name : {looks::FX_HIT, looks::FX_SPAWN, looks::FX_LEVEL_UP, looks::FX_WIN,
                             looks::FX_IMPACT_BULLET, looks::FX_IMPACT_ARROW,
                             looks::FX_IMPACT_LIGHTNING, looks::FX_FIRE_BLAST, looks::FX_DEATH}) {
        SceneObject& fx = Make(name);
        // A single frame has to be enough for the burst. The particles of all emitters below the
        // object are added up, so 8 is the minimum for the effect as a whole.
        driver.Step(1);
        auto effects = fx.GetComponentsInChildren<ParticleEffect>();
        ASSERT_FALSE(effects.empty()) << name;
        size_t particles = 0;
        for (ParticleEffect* e : effects) {
            particles += e->ParticleCount();
            EXPECT_FALSE(e->settings.loop) << name;
        }
        EXPECT_GE(particles, 8u) << name;
        // The emitters found earlier are read again after this wait, so an effect must not delete
        // itself when it has finished. A looping emitter would still be alive here.
        driver.StepSeconds(2.5);
        for (ParticleEffect* e : effects) {
            EXPECT_FALSE(e->IsAlive()) << name;
        }
        fx.Destroy();
    }
}

TEST_F(LooksFixture, ProjectilesPointAlongTheirFlight) {
    for (const char* name : {looks::PROJECTILE_ARROW, looks::PROJECTILE_FIRE_ARROW}) {
        SceneObject& arrow = Make(name);
        arrow.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // flying along +x now
        // Forward is +z before the turn and +x after it, so the head must be more than 0.3 further
        // along x than the fletching. A model built backwards would fail.
        EXPECT_GT(arrow.FindDescendant("Head")->transform().Position().x,
                  arrow.FindDescendant("FletchH")->transform().Position().x + 0.3f)
            << name;
    }
    const Box3 bullet = WorldBounds(Make(looks::PROJECTILE_BULLET));
    // The bullet is not turned, so its length lies along z and must exceed one and a half times
    // its width.
    EXPECT_GT(bullet.max.z - bullet.min.z, 1.5f * (bullet.max.x - bullet.min.x));
}

// The lightning ball's flight grows it from half size by its root's scale; its sparks and
// glow come with it.
TEST_F(LooksFixture, LightningBallGlowsAndGrowsWithItsRoot) {
    SceneObject& ball = Make(looks::PROJECTILE_LIGHTNING_BALL);
    const float full = WorldBounds(ball).max.x - WorldBounds(ball).min.x;
    // No step is needed before measuring again, because the bounds are worked out from the current
    // transforms. A part that did not follow the root's scale would keep the box wider than half.
    ball.transform().SetLocalScale(glm::vec3(0.5f));
    EXPECT_NEAR(WorldBounds(ball).max.x - WorldBounds(ball).min.x, full * 0.5f, 1e-4f);
    float glow = 0.0f;
    for (auto* r : ball.GetComponentsInChildren<platform::MeshRenderer>()) {
        // The largest value is kept, so one brightly glowing mesh is enough, whatever the others
        // have.
        glow = std::max(glow, r->glow);
    }
    EXPECT_GE(glow, 0.8f);
    driver.Step(3);
    ParticleEffect* sparks = ball.GetComponentInChildren<ParticleEffect>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->IsEmitting());
}

// The fire arrow's fire keeps burning for the whole flight and takes the launcher's colour.
TEST_F(LooksFixture, FireArrowTrailsFireThatCanBeRecoloured) {
    SceneObject& arrow = Make(looks::PROJECTILE_FIRE_ARROW);
    SceneObject* fire = arrow.FindDescendant(looks::FIRE_FX);
    ASSERT_NE(fire, nullptr);
    auto effects = fire->GetComponentsInChildren<ParticleEffect>();
    ASSERT_GE(effects.size(), 1u);
    const glm::vec4 blue{0.2f, 0.4f, 1.0f, 1.0f};
    for (ParticleEffect* e : effects) {
        // The end colour is the same blue with alpha 0, so the particles fade out instead of
        // changing hue.
        e->SetColours(blue, glm::vec4(blue.r, blue.g, blue.b, 0.0f));
    }
    driver.StepSeconds(2.0);
    for (ParticleEffect* e : effects) {
        EXPECT_TRUE(e->IsEmitting());
        EXPECT_GT(e->ParticleCount(), 0u);
        // After two seconds of emitting, the start colour must still be the one set from outside,
        // so nothing in the arrow may write its own colour back.
        EXPECT_EQ(e->settings.startColour, blue);
    }
}

TEST_F(LooksFixture, EnvironmentsKeepPropsOffTheGridAndLeaveShadowsVisible) {
    const float margin = 0.1f;
    for (const std::string& name : EnvironmentNames()) {
        SceneObject& env = Make(name);
        SceneObject* props = env.FindChild("Props");
        ASSERT_NE(props, nullptr) << name;
        EXPECT_GE(props->ChildCount(), 40u) << name;
        for (auto* r : props->GetComponentsInChildren<platform::MeshRenderer>()) {
            // Each mesh is tested alone. One box around all the props would span the field between
            // them and overlap it every time.
            const Box3 box = WorldBounds(*r);
            // The forbidden area is the field grown by the margin on all four sides, so a prop
            // that ends exactly at the field's edge also fails.
            EXPECT_FALSE(Overlaps(box, -EnvironmentLooks::FIELD_HALF_WIDTH - margin,
                                  EnvironmentLooks::FIELD_HALF_WIDTH + margin,
                                  EnvironmentLooks::FIELD_NEAR - margin,
                                  EnvironmentLooks::FIELD_FAR + margin))
                << name << ": " << r->sceneObject().Name();
        }
        // Blob shadows lie 0.01 above y = 0; the ground must stay below them.
        for (const char* ground : {"Ground", "Field"}) {
            ASSERT_NE(env.FindChild(ground), nullptr) << name;
            EXPECT_LE(WorldBounds(*env.FindChild(ground)).max.y, 0.001f) << name;
        }
        env.Destroy();
    }
}

TEST_F(LooksFixture, EnvironmentsDifferWithinAndAcrossTheGroups) {
    // Each environment becomes a string of mesh addresses, red and green values and ground
    // positions, and insert reports false when the same string is already there. The environments
    // are not destroyed in this loop, so an address cannot be reused by a later mesh.
    std::set<std::string> signatures;
    for (const std::string& name : EnvironmentNames()) {
        SceneObject& env = Make(name);
        std::ostringstream s;
        for (auto* r : env.GetComponentsInChildren<platform::MeshRenderer>()) {
            const glm::vec3 at = r->transform().Position();
            s << r->mesh.get() << r->colour.r << r->colour.g << at.x << at.z << ';';
        }
        EXPECT_TRUE(signatures.insert(s.str()).second) << name;
    }
}

TEST_F(LooksFixture, GridMarkingsColourTheTwoHalvesAndSitUnderTheShadows) {
    SceneObject& grid = Make(looks::GRID_MARKINGS);
    for (const char* half : {"Player", "Enemy"}) {
        SceneObject* h = grid.FindChild(half);
        ASSERT_NE(h, nullptr);
        // Each half has 5 columns by 3 rows.
        EXPECT_EQ(h->ChildCount(), 15u);
    }
    for (int y = 0; y < 6; ++y) {
        for (int x = -2; x <= 2; ++x) {
            const bool enemy = y >= 3;
            SceneObject* cell =
                grid.FindChild(enemy ? "Enemy" : "Player")
                    ->FindChild("Cell_" + std::to_string(x) + "_" + std::to_string(y));
            ASSERT_NE(cell, nullptr) << x << "," << y;
            const glm::vec3 at = cell->transform().Position();
            EXPECT_FLOAT_EQ(at.x, static_cast<float>(x));
            // Enemy rows are moved one unit further away, which leaves a gap between the sides:
            // row 2 lies at z = 2, but row 3 at z = 4.
            EXPECT_FLOAT_EQ(at.z, static_cast<float>(enemy ? y + 1 : y));
            const glm::vec4 c = cell->GetComponent<platform::MeshRenderer>()->colour;
            // An enemy cell must have more red than blue, and a player cell must not. Equal
            // amounts count as a player cell.
            EXPECT_EQ(enemy, c.r > c.b) << x << "," << y;
            const Box3 box = WorldBounds(*cell);
            // Blob shadows lie at 0.01, so a higher cell would cover them.
            EXPECT_LT(box.max.y, 0.01f);
            EXPECT_LT(box.max.x - box.min.x, 1.0f) << "cells stay apart";
        }
    }
}

TEST_F(LooksFixture, CellHighlightIsAGlowingTileTheSizeOfACell) {
    SceneObject& highlight = Make(looks::CELL_HIGHLIGHT);
    const Box3 box = WorldBounds(highlight);
    // Cells are spaced one unit apart, so the tile may measure between 0.9 and 1.1.
    EXPECT_NEAR(box.max.x - box.min.x, 1.0f, 0.1f);
    EXPECT_NEAR(box.max.z - box.min.z, 1.0f, 0.1f);
    EXPECT_LT(box.max.y, 0.1f);
    EXPECT_GT(box.max.y, 0.01f) << "above the markings";
    float glow = 0.0f;
    for (auto* r : highlight.GetComponentsInChildren<platform::MeshRenderer>()) {
        glow = std::max(glow, r->glow);
    }
    EXPECT_GE(glow, 0.8f);
}

// The debug buttons play "Base Layer.<state>" on the first child of every "Player" object.
TEST_F(LooksFixture, AnimationTestScenePlaysEveryLookByTheDebugButtonsNames) {
    platform::Scene& scene = engine().CreateScene("animation-test");
    looks::BuildAnimationTestScene(scene);
    std::vector<SceneObject*> holders = engine().FindAllWithTag("Player");
    ASSERT_EQ(holders.size(), 28u);
    for (SceneObject* h : holders) {
        h->Child(0).GetComponent<platform::Animator>()->Play("Base Layer.Attack");
    }
    // The attack clip loops, so the expected count of one depends on this wait. Over two seconds a
    // second hit would arrive as well.
    driver.StepSeconds(1.0);
    std::set<std::string> names;
    for (SceneObject* h : holders) {
        auto* anim = h->Child(0).GetComponent<platform::Animator>();
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Attack")) << h->Name();
        // The long-hand looks leave their blows to the driver's hand.
        const bool longHand = h->Child(0).FindDescendant(looks::LOOK_HAND) != nullptr;
        EXPECT_EQ(h->Child(0).GetComponent<looks::PreviewEvents>()->attacks, longHand ? 0 : 1)
            << h->Name();
        // A set drops repeated names, so reaching 28 proves that no look stands in the scene
        // twice.
        names.insert(h->Child(0).Name());
    }
    EXPECT_EQ(names.size(), 28u) << "each look once";
    ASSERT_NE(engine().FindWithTag("MainCamera"), nullptr);
}

// The bat's wings beat together, mirrored, three times a second while the body bobs once.
TEST_F(LooksFixture, TheBatBeatsItsWingsTogetherAndBobsGently) {
    SceneObject& bat = Make(looks::BAT_LOOK);
    SceneObject* body = bat.FindDescendant("Body");
    SceneObject* left = bat.FindDescendant("WingLOuter");
    SceneObject* right = bat.FindDescendant("WingROuter");
    ASSERT_TRUE(body && left && right);
    float lowBody = 1e9f, highBody = -1e9f, lowTip = 1e9f, highTip = -1e9f;
    int beats = 0;
    bool rising = false;
    float lastTip = 0.0f;
    // Frame 0 only supplies a first value, which leaves 60 changes to compare, exactly one second.
    for (int frame = 0; frame <= 60; ++frame) {
        driver.Step();
        const glm::vec3 l = left->transform().Position();
        const glm::vec3 r = right->transform().Position();
        EXPECT_NEAR(l.y, r.y, 1e-3f) << "frame " << frame;
        // The bat is made at the origin, so mirrored wings have opposite x values.
        EXPECT_NEAR(l.x, -r.x, 1e-3f) << "frame " << frame;
        const float bodyY = body->transform().Position().y;
        // The wing's height is taken relative to the body, so the bobbing does not count as wing
        // movement.
        const float tip = l.y - bodyY;
        lowBody = std::min(lowBody, bodyY);
        highBody = std::max(highBody, bodyY);
        lowTip = std::min(lowTip, tip);
        highTip = std::max(highTip, tip);
        // A beat is counted at its top, where a rise turns into a fall. With tips of 0.1, 0.3 and
        // 0.2, the second frame sets rising and the third counts one beat.
        if (frame > 0 && rising && tip < lastTip) {
            ++beats;
        }
        rising = frame > 0 ? tip > lastTip : rising;
        lastTip = tip;
    }
    EXPECT_EQ(beats, 3);
    EXPECT_GT(highTip - lowTip, 0.3f) << "a beat a player sees";
    EXPECT_GT(highBody - lowBody, 0.1f);
    EXPECT_LT(highBody - lowBody, 0.3f) << "a gentle bob";
}

TEST_F(LooksFixture, ScenerySmallOnScreenDrawsCoarserAndCountsInTheViewsTriangles) {
    // The fight's camera over a battlefield: far trees and fence posts cover few pixels, so
    // the window's view draws them in coarser steps, and its triangle count (which the
    // budget holds) includes them. A close-up keeps every triangle.
    platform::NullRenderer null{{540, 960}};
    platform::GraphicsSystem& graphics = engine().System<platform::GraphicsSystem>();
    // The renderer is a local object while the engine belongs to the fixture and outlives it,
    // hence the reset to null at the end. The checks in between are EXPECTs, so a failure does not
    // skip that reset.
    graphics.SetRenderer(&null);
    SceneObject& eye = engine().CreateObject("eye");
    eye.transform().SetPosition({0.0f, 10.5f, -6.0f});
    eye.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.fieldOfView = 50.0f;
    SceneObject& env = Make(looks::EnvironmentName(0, 0));
    int64_t full = 0;
    for (auto* r : env.GetComponentsInChildren<platform::MeshRenderer>()) {
        // Every mesh counts once at full detail here, whatever the camera sees, which gives a
        // lower limit for the full-detail view.
        full += static_cast<int64_t>(r->mesh->TriangleCount());
    }
    // ViewTriangles reports on the view built last, so each call builds the list again and picks
    // up the camera's current fullDetail setting.
    const auto view = [&] {
        platform::RenderList list;
        graphics.BuildRenderList(camera, list);
        return graphics.ViewTriangles();
    };
    const int64_t drawn = view();
    camera.fullDetail = true;
    const int64_t close = view();
    // Outlined meshes count twice, for their outline pass.
    EXPECT_GE(close, full);
    EXPECT_GT(drawn, 0);
    // Coarser drawing has to save more than a quarter. Multiplying before dividing keeps the
    // integer limit close: 1001 triangles give 3003 / 4 = 750.
    EXPECT_LT(drawn, close * 3 / 4);
    graphics.SetRenderer(nullptr);
}
