// Detail steps: each coarser mesh keeps within half a pixel of the true shape up to its
// threshold, and a mesh renderer picks the step by the size it covers on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/HeadlessDriver.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshStep.h"
#include "platform/render/NullRenderer.h"

using namespace platform;

namespace {

// How far a mesh's edge midpoints fall inside a round surface: the facets' sag.
using Inset = std::function<float(const glm::vec3&)>;

float LargestSag(const Mesh& mesh, const Inset& inset) {
    float largest = 0.0f;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 a = mesh.vertices[mesh.indices[t + e]].position;
            const glm::vec3 b = mesh.vertices[mesh.indices[t + (e + 1) % 3]].position;
            largest = std::max(largest, inset((a + b) * 0.5f));
        }
    }
    return largest;
}

struct StepCase {
    std::string name;
    std::function<MeshRef(MeshCache&)> full;
    std::function<MeshSteps(MeshCache&)> coarser;
    Inset inset;
};

TEST(MeshDetail, EveryCoarserStepStaysWithinHalfAPixelUpToItsThreshold) {
    const auto sphere = [](float r) {
        return [r](const glm::vec3& p) { return r - glm::length(p); };
    };
    // Distance inside the round side of a cylinder; the flat caps' spokes do not count.
    const auto around = [](float r) {
        return [r](const glm::vec3& p) {
            const float fromAxis = glm::length(glm::vec2(p.x, p.z));
            return fromAxis > 0.8f * r ? r - fromAxis : 0.0f;
        };
    };
    const std::vector<StepCase> cases{
        {"sphere", [](MeshCache& m) { return m.Sphere(0.5f, 14, 9); },
         [](MeshCache& m) { return m.CoarserSpheres(0.5f, 14, 9); }, sphere(0.5f)},
        {"small sphere", [](MeshCache& m) { return m.Sphere(0.5f, 10, 7); },
         [](MeshCache& m) { return m.CoarserSpheres(0.5f, 10, 7); }, sphere(0.5f)},
        {"capsule", [](MeshCache& m) { return m.Capsule(0.2f, 1.0f, 10, 3); },
         [](MeshCache& m) { return m.CoarserCapsules(0.2f, 1.0f, 10, 3); },
         [](const glm::vec3& p) {
             // Nearest point of the capsule's core segment.
             const glm::vec3 core(0.0f, std::clamp(p.y, -0.3f, 0.3f), 0.0f);
             return 0.2f - glm::length(p - core);
         }},
        {"cylinder", [](MeshCache& m) { return m.Cylinder(0.5f, 1.0f, 12); },
         [](MeshCache& m) { return m.CoarserCylinders(0.5f, 1.0f, 12); }, around(0.5f)},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshCache meshes;
        const MeshRef full = c.full(meshes);
        const MeshSteps steps = c.coarser(meshes);
        ASSERT_FALSE(steps.empty());
        size_t finer = full->TriangleCount();
        float finerThreshold = INFINITY;
        for (const MeshStep& step : steps) {
            EXPECT_LT(step.mesh->TriangleCount(), finer);
            EXPECT_LT(step.maxPixelsPerUnit, finerThreshold);
            EXPECT_LE(LargestSag(*step.mesh, c.inset) * step.maxPixelsPerUnit, 0.5f + 1e-3f);
            finer = step.mesh->TriangleCount();
            finerThreshold = step.maxPixelsPerUnit;
        }
    }
    MeshCache meshes;
    // A bevelled box's coarser step is the plain box, good while its rounding is small.
    const MeshSteps box = meshes.CoarserRoundedBoxes({1.0f, 0.5f, 0.5f}, 0.1f, 1);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].mesh->TriangleCount(), 12u);
    EXPECT_NEAR(box[0].maxPixelsPerUnit, 0.5f / (0.1f * (std::sqrt(2.0f) - 1.0f)), 1e-2f);
}

struct DetailFixture : ::testing::Test {
    DetailFixture() {
        engine().CreateScene("detail");
        graphics().SetRenderer(&null);
        SceneObject& cam = engine().CreateObject("cam");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -1});
        camera = &cam.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        SceneObject& ball = engine().CreateObject("ball");
        auto& renderer =
            ball.AddComponent<MeshRenderer>(graphics().Meshes().Sphere(0.5f), glm::vec4(1));
        renderer.coarser = graphics().Meshes().CoarserSpheres(0.5f);
        ballObject = &ball;
        ballRenderer = &renderer;
    }
    ~DetailFixture() override { graphics().SetRenderer(nullptr); }
    Engine& engine() { return driver.engine(); }
    GraphicsSystem& graphics() { return engine().System<GraphicsSystem>(); }

    // Triangles the window frame draws with the ball at this distance from the camera.
    int64_t TrianglesAt(float distance) {
        ballObject->transform().SetPosition({0, 0, distance - 1.0f});
        RenderList list;
        graphics().BuildRenderList(*camera, list);
        null.Render(list);
        return null.LastFrame().triangles;
    }

    NullRenderer null{{540, 960}};
    HeadlessDriver driver{0.05};
    Camera* camera = nullptr;
    SceneObject* ballObject = nullptr;
    MeshRenderer* ballRenderer = nullptr;
};

TEST_F(DetailFixture, FartherMeshesDrawCoarserStepsAndCloseUpsKeepFullDetail) {
    const auto full = static_cast<int64_t>(ballRenderer->mesh->TriangleCount());
    const auto coarsest = static_cast<int64_t>(ballRenderer->coarser.back().mesh->TriangleCount());
    // 960 pixels over 60 degrees: one unit one unit away covers 831 pixels.
    EXPECT_EQ(TrianglesAt(1.0f), full);
    const int64_t middle = TrianglesAt(60.0f);
    EXPECT_LT(middle, full);
    EXPECT_GT(middle, coarsest);
    EXPECT_EQ(TrianglesAt(1000.0f), coarsest);
    // The step is the one whose threshold the size is just under.
    const float pixels = 831.4f / 60.0f;
    const MeshRef& expected = ballRenderer->MeshFor(pixels);
    EXPECT_EQ(static_cast<int64_t>(expected->TriangleCount()), middle);
    EXPECT_LE(pixels, ballRenderer->coarser.front().maxPixelsPerUnit);

    camera->fullDetail = true;
    EXPECT_EQ(TrianglesAt(1000.0f), full);
    camera->fullDetail = false;
    // Off-screen pictures are close-ups too.
    ballObject->transform().SetPosition({0, 0, 999.0f});
    ASSERT_FALSE(graphics().RenderToImage(*camera, {64, 64}).Empty());
    EXPECT_EQ(null.LastFrame().triangles, full);
}

TEST_F(DetailFixture, MeshesThatKnowTheirTrianglesDropDetailTooSmallToShow) {
    // At 60 units the silhouette allows a middle step, whose triangles would cover a few
    // pixels each; a renderer given its triangles' size goes coarser until they cover
    // kMinTrianglePixels on average.
    ballRenderer->minPixelsPerUnit = graphics().Meshes().MinPixelsPerUnitOf(ballRenderer->mesh);
    const float pixels = 831.4f / 60.0f;
    const MeshRef& bySilhouette = ballRenderer->MeshFor(pixels);
    const MeshRef& bySize = ballRenderer->MeshFor(pixels, true);
    EXPECT_LT(bySize->TriangleCount(), bySilhouette->TriangleCount());
    const MeshStep* step = nullptr;
    for (const MeshStep& s : ballRenderer->coarser) {
        if (s.mesh == bySize) {
            step = &s;
        }
    }
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(pixels >= step->minPixelsPerUnit || step == &ballRenderer->coarser.back());
    // The window's view uses it; a close-up keeps full detail.
    EXPECT_EQ(TrianglesAt(60.0f), static_cast<int64_t>(bySize->TriangleCount()));
    EXPECT_EQ(TrianglesAt(1.0f), static_cast<int64_t>(ballRenderer->mesh->TriangleCount()));
    camera->fullDetail = true;
    EXPECT_EQ(TrianglesAt(60.0f), static_cast<int64_t>(ballRenderer->mesh->TriangleCount()));
}

TEST(MeshDetail, AverageTriangleSizeSetsTheLeastPixelsPerUnit) {
    // A unit square in two triangles, seen face on: half a square unit each. It shows as a
    // closed mesh would only on half its triangles and a quarter of its area, so at p pixels
    // per unit the average triangle covers p*p/4 pixels.
    Mesh square;
    for (glm::vec3 p :
         {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(1, 1, 0), glm::vec3(0, 1, 0)}) {
        MeshVertex v;
        v.position = p;
        square.vertices.push_back(v);
    }
    square.indices = {0, 1, 2, 0, 2, 3};
    const float least = MeshCache::MinPixelsPerUnit(square);
    EXPECT_NEAR(least * least / 4.0f, MeshCache::kMinTrianglePixels, 1e-3f);
    EXPECT_EQ(MeshCache::MinPixelsPerUnit(Mesh{}), 0.0f);
}

TEST_F(DetailFixture, ATriangleBudgetHoldsOnABigScreenAsOnASmallOne) {
    // Forty balls at 20 units: unbudgeted, the tall screen draws finer steps than the small
    // one; with a budget both stay within it, and the small one, already under, is untouched.
    ballObject->SetActive(false);
    for (int i = 0; i < 40; ++i) {
        SceneObject& ball = engine().CreateObject("b" + std::to_string(i));
        ball.transform().SetPosition({static_cast<float>(i % 8) - 3.5f, 0.0f, 20.0f + i / 8});
        auto& r = ball.AddComponent<MeshRenderer>(graphics().Meshes().Sphere(0.5f), glm::vec4(1));
        r.coarser = graphics().Meshes().CoarserSpheres(0.5f);
        r.minPixelsPerUnit = graphics().Meshes().MinPixelsPerUnitOf(r.mesh);
    }
    driver.Step(1);
    const auto viewOn = [&](glm::ivec2 screen) {
        null.SetWindowSize(screen);
        RenderList list;
        graphics().BuildRenderList(*camera, list);
        return graphics().ViewTriangles();
    };
    const int64_t small = viewOn({540, 960});
    const int64_t big = viewOn({1080, 1920});
    ASSERT_GT(big, small);
    camera->triangleBudget = (small + big) / 2;
    EXPECT_LE(viewOn({1080, 1920}), camera->triangleBudget);
    EXPECT_LT(graphics().DetailBias(), 1.0f);
    // Steady: the next frames stay within it too.
    EXPECT_LE(viewOn({1080, 1920}), camera->triangleBudget);
    for (int frame = 0; frame < 40; ++frame) {
        viewOn({540, 960});
    }
    EXPECT_EQ(viewOn({540, 960}), small);
    EXPECT_EQ(graphics().DetailBias(), 1.0f);
}

}  // namespace
