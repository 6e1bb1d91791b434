/*
 * Checks a renderer that counts draws and hands back blank pictures, together with the render list
 * that feeds it. Meshes, targets and textures are created first and give handles; the list stores
 * draws that name those handles, and Render turns the list into the counts that LastFrame returns.
 * Handles are resolved when the list is rendered, so a draw whose mesh or target is gone by then
 * counts as skipped. The last two tests use the list alone, for how it reuses its storage and how
 * it answers a bad text range.
 */
#include <gtest/gtest.h>

#include "platform/render/DemoScene.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/NullRenderer.h"

namespace platform {
namespace {

TEST(NullRendererTest, CountsWhatAFrameWouldDraw) {
    NullRenderer renderer;
    const MeshHandle box = renderer.CreateMesh(MeshFactory::Box(glm::vec3(1)));
    ASSERT_TRUE(box);
    RenderList list;
    list.AddMesh(box, glm::mat4(1), glm::vec4(1));
    list.AddMesh(box, glm::mat4(1), glm::vec4(1)).outline = true;
    // The reference points into the list, so the flags are set before another mesh is added, which
    // could move the storage.
    MeshDraw& both = list.AddMesh(box, glm::mat4(1), glm::vec4(1));
    both.outline = true;
    both.shadow = true;
    list.AddParticle({0, 1, 0}, 0.2f, glm::vec4(1));
    list.AddText("3", {0, 2, 0}, 0.5f, glm::vec4(1));
    list.AddText("", {0, 2, 0}, 0.5f, glm::vec4(1));  // nothing to draw
    list.AddWorldImage({0, 2, 0}, {1, 0.1f}, 0.5f);
    list.AddScreenQuad({0, 0, 100, 100}, glm::vec4(1));
    list.AddScreenText("LEVEL 1", {0, 0, 100, 100}, 40, glm::vec4(1));

    renderer.Render(list);
    // The whole struct is compared, so fields not set here must be zero too. That includes
    // skippedDraws: the empty label is dropped without counting as skipped.
    FrameStats expected;
    expected.meshDraws = 3;
    expected.outlineDraws = 2;
    expected.shadowDraws = 1;
    expected.particles = 1;
    expected.texts = 1;
    expected.worldImages = 1;
    expected.screenQuads = 1;
    expected.screenTexts = 1;
    // A box has 12 triangles, so three draws and two outlines make 60. The shadow adds none, and
    // neither do the particle, texts and quads.
    expected.triangles = 12 * (3 + 2);  // outline hulls count again
    EXPECT_EQ(renderer.LastFrame(), expected);
    EXPECT_EQ(renderer.FramesRendered(), 1);

    // Each frame starts counting afresh.
    list.Clear();
    renderer.Render(list);
    EXPECT_EQ(renderer.LastFrame(), FrameStats{});
}

TEST(NullRendererTest, DrawsOfDestroyedMeshesAndTargetsAreSkipped) {
    NullRenderer renderer;
    const MeshHandle gone = renderer.CreateMesh(MeshFactory::Box(glm::vec3(1)));
    renderer.DestroyMesh(gone);
    // The freed slot is reused, but the old handle must not name the new mesh.
    const MeshHandle reused = renderer.CreateMesh(MeshFactory::Sphere(1));
    ASSERT_TRUE(reused);
    EXPECT_NE(reused, gone);
    const TargetHandle picture = renderer.CreateTarget({64, 64});
    renderer.DestroyTarget(picture);

    RenderList list;
    // The outline of a skipped mesh isn't counted, nor does it add a second skip. The three skips
    // are this draw, the default handle and the quad showing the destroyed target.
    list.AddMesh(gone, glm::mat4(1), glm::vec4(1)).outline = true;
    list.AddMesh(reused, glm::mat4(1), glm::vec4(1));
    list.AddMesh(MeshHandle{}, glm::mat4(1), glm::vec4(1));
    list.AddScreenQuad({0, 0, 10, 10}, glm::vec4(1)).texture = picture;
    renderer.Render(list);
    EXPECT_EQ(renderer.LastFrame().meshDraws, 1);
    EXPECT_EQ(renderer.LastFrame().outlineDraws, 0);
    EXPECT_EQ(renderer.LastFrame().skippedDraws, 3);
    EXPECT_EQ(renderer.LastFrame().screenQuads, 0);
}

TEST(NullRendererTest, EmptyMeshesGetNoHandle) {
    NullRenderer renderer;
    EXPECT_FALSE(renderer.CreateMesh(Mesh{}));
}

TEST(NullRendererTest, PicturesAreTransparentAndSized) {
    NullRenderer renderer({300, 500});
    const TargetHandle target = renderer.CreateTarget({32, 16});
    const Bitmap picture = renderer.ReadPixels(target);
    ASSERT_EQ(picture.Width(), 32);
    ASSERT_EQ(picture.Height(), 16);
    EXPECT_EQ(picture.Pixel(5, 5), glm::u8vec4(0));
    // A default handle stands for the window, as does ReadPixels without an argument.
    EXPECT_EQ(renderer.TargetSize({}), glm::ivec2(300, 500));
    renderer.SetWindowSize({600, 1000});
    EXPECT_EQ(renderer.ReadPixels().Width(), 600);
    renderer.DestroyTarget(target);
    // A destroyed target reads as empty with size zero. It must not fall back to the window, which
    // is 600x1000 by now.
    EXPECT_TRUE(renderer.ReadPixels(target).Empty());
    EXPECT_EQ(renderer.TargetSize(target), glm::ivec2(0));
}

// A texture shares the handle type of a target, so the compiler accepts it as a place to draw.
// Render has to turn it down at run time, which shows as an unchanged frame count.
TEST(NullRendererTest, TexturesAreSizedShownAndNotDrawnInto) {
    NullRenderer renderer;
    EXPECT_FALSE(renderer.CreateTexture(Bitmap{}));
    const TargetHandle texture = renderer.CreateTexture(Bitmap(24, 12));
    ASSERT_TRUE(texture);
    EXPECT_EQ(renderer.TargetSize(texture), glm::ivec2(24, 12));
    RenderList list;
    list.AddScreenQuad({0, 0, 10, 10}, glm::vec4(1)).texture = texture;
    renderer.Render(list);
    EXPECT_EQ(renderer.LastFrame().screenQuads, 1);
    const int frames = renderer.FramesRendered();
    renderer.Render(list, texture);
    EXPECT_EQ(renderer.FramesRendered(), frames);
    renderer.DestroyTarget(texture);
    EXPECT_EQ(renderer.TargetSize(texture), glm::ivec2(0));
}

TEST(NullRendererTest, DemoSceneCountsItsParts) {
    NullRenderer renderer;
    // Declared after the renderer it refers to, so it is destroyed first.
    DemoScene scene(renderer);
    RenderList list;
    DemoSceneOptions options;
    options.models = 30;
    options.outlinedModels = 1;
    options.particles = 200;
    scene.Build(list, options);
    renderer.Render(list);
    const FrameStats& stats = renderer.LastFrame();
    // That is 271 draws. The single outlined figure gives 8 outlines, one a part, while the
    // shadows number 30 and not 240.
    EXPECT_EQ(stats.meshDraws, 1 + 30 + 30 * 8);  // ground, grid tiles, 8 parts per figure
    EXPECT_EQ(stats.outlineDraws, 8);
    EXPECT_EQ(stats.shadowDraws, 30);
    EXPECT_EQ(stats.particles, 200);
    EXPECT_EQ(stats.skippedDraws, 0);
}

TEST(RenderListTest, ClearKeepsStorageSoSteadyFramesDoNotAllocate) {
    RenderList list;
    // Clears before filling, so both calls store the same content and the second can fit in what
    // the first allocated.
    const auto fill = [&] {
        list.Clear();
        for (int i = 0; i < 100; ++i) {
            list.AddMesh(MeshHandle{1}, glm::mat4(1), glm::vec4(1));
            list.AddParticle({0, 0, 0}, 1, glm::vec4(1));
            list.AddText("a label that is longer than a short string", {0, 0, 0}, 1, glm::vec4(1));
            list.AddScreenText("HUD", {0, 0, 1, 1}, 10, glm::vec4(1));
        }
    };
    fill();
    const MeshDraw* meshes = list.meshes.data();
    const ParticleDraw* particles = list.particles.data();
    // Kept for its address only. Were the text storage to move in the second fill, this view would
    // dangle, so the check below compares pointers and doesn't read through it.
    const std::string_view firstText = list.Text(list.texts.front().text);
    fill();
    EXPECT_EQ(list.meshes.data(), meshes);
    EXPECT_EQ(list.particles.data(), particles);
    EXPECT_EQ(list.Text(list.texts.front().text).data(), firstText.data());
    EXPECT_EQ(list.Text(list.texts.back().text), "a label that is longer than a short string");
    EXPECT_EQ(list.Text(list.screenItems.back().text), "HUD");
}

TEST(RenderListTest, OutOfRangeTextIsEmpty) {
    RenderList list;
    list.StoreText("abc");
    EXPECT_EQ(list.Text({1, 2}), "bc");
    // Offset 2 with length 5 would end at 7, past the 3 stored characters. The result is empty and
    // not the "c" that clipping would give.
    EXPECT_EQ(list.Text({2, 5}), "");
}

}  // namespace
}  // namespace platform
