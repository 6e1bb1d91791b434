/*
 * Draws small scenes through the real renderer on an offscreen window and judges the pixels read
 * back, once for each backend variant. For each test the fixture creates a window and then a
 * renderer, and afterwards destroys them in the opposite order and requires that no error was
 * logged. A typical test fills a RenderList, renders it to a temporary target and samples the
 * bitmap at places worked out by hand or by CameraMath. Tests that need other options build a
 * second renderer beside the first and compare its picture byte for byte; mesh handles belong to
 * one renderer, so they are swapped in a copy of the list.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/DemoScene.h"
#include "platform/render/GlApi.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"
#include "platform/svg/SvgRasteriser.h"

namespace platform {
namespace {

// The name goes into test names, file names and a cache folder, so it must be unique and hold only
// letters, digits and underscores, as gtest demands.
struct Backend {
    const char* name;
    bool gles;
    int msaa;
};

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param.name;
}

// The capture exists before SetUp runs, so messages from creating the window and the renderer
// count as well. The three meshes are unit shapes that the tests size and place by matrix.
class GlRendererTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Without the offscreen driver the test fails here instead of opening a window. An unset
        // variable reads as null, which also compares unequal. A fatal failure in SetUp skips the
        // test body, but TearDown still runs.
        ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
        WindowOptions options;
        options.gles = GetParam().gles;
        options.vsync = false;
        // The window has to come first: the renderer's GL calls need a current context.
        window_ = Window::Create(options);
        ASSERT_NE(window_, nullptr);
        RendererOptions rendererOptions;
        rendererOptions.gles = GetParam().gles;
        rendererOptions.msaaSamples = GetParam().msaa;
        rendererOptions.windowSize = window_->DrawableSize();
        // Baked once for the whole program.
        rendererOptions.fontCacheFolder = std::string(MA_BINARY_DIR) + "/font-cache";
        renderer_ = Renderer::Create(rendererOptions);
        ASSERT_NE(renderer_, nullptr);
        box_ = renderer_->CreateMesh(MeshFactory::Box(glm::vec3(1)));
        sphere_ = renderer_->CreateMesh(MeshFactory::Sphere(1.0f));
        plane_ = renderer_->CreateMesh(MeshFactory::Plane({1, 1}));
    }

    // In bytes this is 204, 76.5 and 51, the values a fully lit face is expected to show.
    static constexpr glm::vec4 kBoxColour{0.8f, 0.3f, 0.2f, 1.0f};

    // Looking along +z at the origin from 5 units away, lit from the camera.
    static RenderList FacingList() {
        // Light 0.8 and ambient 0.2 add up to 1, so a face turned squarely to the light shows its
        // own colour unchanged. The rim light is off to keep that sum.
        RenderList list;
        list.camera.position = {0, 0, -5};
        list.camera.fieldOfView = 40.0f;
        list.light.direction = {0, 0, 1};
        list.light.colour = glm::vec3(0.8f);
        list.light.ambient = glm::vec3(0.2f);
        list.light.rimStrength = 0.0f;
        return list;
    }

    Bitmap Render(const RenderList& list, const glm::ivec2& size) {
        const TargetHandle target = renderer_->CreateTarget(size);
        // An ASSERT would not compile here, since it returns without a value. The target lives for
        // this one call, and the frame's counts can still be asked for through LastFrame
        // afterwards.
        EXPECT_TRUE(target);
        renderer_->Render(list, target);
        Bitmap picture = renderer_->ReadPixels(target);
        renderer_->DestroyTarget(target);
        return picture;
    }

    void TearDown() override {
        // The renderer goes while the window still exists, as freeing GL objects needs the
        // context. Errors are counted last so that those logged during the teardown are included.
        renderer_.reset();
        window_.reset();
        EXPECT_EQ(log_.Count(LogLevel::Error), 0u) << "GL errors or failures were logged";
    }

    LogCapture log_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    MeshHandle box_;
    MeshHandle sphere_;
    MeshHandle plane_;
};

TEST_P(GlRendererTest, DemoSceneWritesPng) {
    const TargetHandle target = renderer_->CreateTarget({540, 960});
    ASSERT_TRUE(target);
    const std::string path =
        std::string(MA_BINARY_DIR) + "/render-demo-" + GetParam().name + ".png";
    // The variant's name in the path keeps the backends from overwriting each other's picture.
    ASSERT_TRUE(RenderDemoScene(*renderer_, target, path));
    // The file decodes back to exactly what the target holds.
    const Bitmap picture = renderer_->ReadPixels(target);
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the decoded bytes line up with the
    // bitmap's four channels.
    stbi_uc* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // PNG is lossless, so exact equality is the right demand.
    EXPECT_TRUE(std::equal(picture.Data().begin(), picture.Data().end(), decoded));
    stbi_image_free(decoded);
    // Opaque everywhere: the ground fills the frame.
    EXPECT_EQ(picture.Pixel(0, 0).a, 255);
    EXPECT_EQ(picture.Pixel(539, 959).a, 255);
}

TEST_P(GlRendererTest, TransparentClearKeepsAlphaZeroAroundTheModel) {
    RenderList list = FacingList();
    list.clearColour = {0, 0, 0, 0};
    list.AddMesh(box_, glm::mat4(1), kBoxColour);
    // A half-transparent dot away from the box: alpha must accumulate to 0.5, not 0.25.
    list.AddParticle({1.2f, 1.2f, 0}, 0.4f, {1, 0, 0, 0.5f});
    // Half-transparent red over nothing leaves alpha 0.5, which is 128. If alpha were weighted by
    // itself like a colour, it would be 0.5 * 0.5 = 0.25, about 64.
    const Bitmap picture = Render(list, {128, 128});
    for (const glm::ivec2 corner :
         {glm::ivec2(0, 0), glm::ivec2(127, 0), glm::ivec2(0, 127), glm::ivec2(127, 127)}) {
        EXPECT_EQ(picture.Pixel(corner.x, corner.y), glm::u8vec4(0)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(picture.Pixel(64, 64).a, 255);
    // The optional is dereferenced unchecked because the point lies in front of the camera.
    const glm::vec3 screen = *CameraMath::WorldToScreen(list.camera, {1.2f, 1.2f, 0}, {128, 128});
    const glm::u8vec4 dot = picture.Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_NEAR(dot.a, 128, 8);
    // Colour still multiplied by its alpha would read about 128 here.
    EXPECT_NEAR(dot.r, 255, 4) << "straight alpha after reading back";
    EXPECT_NEAR(dot.g, 0, 4);
}

TEST_P(GlRendererTest, FrontFacesAreDrawnAndLit) {
    RenderList list = FacingList();
    list.AddMesh(box_, glm::mat4(1), kBoxColour);
    const Bitmap picture = Render(list, {128, 128});
    // Light straight from the camera: the visible face is fully lit. Culling the wrong
    // faces would show the inside of the far face, which the light does not reach.
    const glm::u8vec4 centre = picture.Pixel(64, 64);
    // 0.8 * 255 = 204, 0.3 * 255 = 76.5 and 0.2 * 255 = 51. With ambient light alone, red would be
    // only about 0.2 * 204 = 41.
    EXPECT_NEAR(centre.r, 204, 4);
    EXPECT_NEAR(centre.g, 77, 4);
    EXPECT_NEAR(centre.b, 51, 4);
}

TEST_P(GlRendererTest, PositiveXIsRightAndPositiveYIsUp) {
    RenderList list = FacingList();
    list.clearColour = {0, 0, 0, 0};
    // At half size and 1.5 units from the centre the boxes stay clear of each other, and three
    // colours make a swapped or mirrored axis visible.
    const glm::mat4 small = glm::scale(glm::mat4(1), glm::vec3(0.5f));
    list.AddMesh(box_, glm::translate(glm::mat4(1), {-1.5f, 0, 0}) * small, {1, 0, 0, 1});
    list.AddMesh(box_, glm::translate(glm::mat4(1), {1.5f, 0, 0}) * small, {0, 0, 1, 1});
    list.AddMesh(box_, glm::translate(glm::mat4(1), {0, 1.5f, 0}) * small, {0, 1, 0, 1});
    const Bitmap picture = Render(list, {128, 128});
    // This samples where the camera helper points, so a mirror shared by helper and renderer would
    // go unnoticed. The last two expectations of the test settle it: left is below column 64, and
    // up is above row 64.
    const auto at = [&](const glm::vec3& world) {
        const glm::vec3 s = *CameraMath::WorldToScreen(list.camera, world, {128, 128});
        return picture.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const glm::u8vec4 left = at({-1.5f, 0, 0});
    const glm::u8vec4 right = at({1.5f, 0, 0});
    const glm::u8vec4 top = at({0, 1.5f, 0});
    EXPECT_GT(left.r, 150);
    EXPECT_GT(right.b, 150);
    EXPECT_GT(top.g, 150);
    // And the camera helper agrees with the picture about where those are.
    EXPECT_LT(CameraMath::WorldToScreen(list.camera, {-1.5f, 0, 0}, {128, 128})->x, 64);
    EXPECT_LT(CameraMath::WorldToScreen(list.camera, {0, 1.5f, 0}, {128, 128})->y, 64);
}

// Width of the opaque run through the middle row.
int OpaqueSpan(const Bitmap& picture) {
    // This counts opaque pixels wherever they lie in the row, so it is a width only when the row
    // crosses one unbroken shape. Edge pixels count when more than half covered.
    int count = 0;
    for (int x = 0; x < picture.Width(); ++x) {
        count += picture.Pixel(x, picture.Height() / 2).a > 128 ? 1 : 0;
    }
    return count;
}

TEST_P(GlRendererTest, OutlineRingsTheSilhouetteWithoutCoveringTheModel) {
    RenderList list = FacingList();
    list.clearColour = {0, 0, 0, 0};
    // The reference points into the list, so switching the outline on below changes the same draw
    // for the second render.
    MeshDraw& draw = list.AddMesh(box_, glm::mat4(1), kBoxColour);
    const Bitmap plain = Render(list, {270, 480});
    draw.outline = true;
    draw.outlineColour = {0, 0, 0, 1};
    draw.outlineWidth = 24.0f;  // 6 pixels at 480 tall
    const Bitmap outlined = Render(list, {270, 480});
    EXPECT_EQ(renderer_->LastFrame().outlineDraws, 1);

    // Six pixels on the left and six on the right make 12; the tolerance of 2 is for the edges.
    EXPECT_NEAR(OpaqueSpan(outlined) - OpaqueSpan(plain), 12, 2);
    EXPECT_EQ(outlined.Pixel(135, 240), plain.Pixel(135, 240));
    // Just outside the plain silhouette the outline is black and opaque.
    int edge = 0;
    // The scan has no bound of its own: it relies on the box crossing row 240.
    while (plain.Pixel(edge, 240).a < 128) {
        ++edge;
    }
    // Three pixels out is the middle of the six-pixel ring; ten pixels out is past it and must
    // still be clear.
    const glm::u8vec4 ring = outlined.Pixel(edge - 3, 240);
    EXPECT_EQ(ring.a, 255);
    EXPECT_LT(ring.r + ring.g + ring.b, 30);
    EXPECT_EQ(outlined.Pixel(edge - 10, 240).a, 0);
}

TEST_P(GlRendererTest, BlobShadowDarkensTheGroundUnderAModel) {
    RenderList list;
    // From (0, 5, -5), pitched down by 45 degrees, the view runs straight through the origin,
    // where the shadow falls under vertical light.
    list.camera.position = {0, 5, -5};
    list.camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    list.light.direction = {0, -1, 0};
    list.AddMesh(plane_, glm::scale(glm::mat4(1), glm::vec3(10)), {1, 1, 1, 1});
    // A small ball floating over the origin; the view passes over its shadow.
    MeshDraw& ball = list.AddMesh(
        sphere_, glm::scale(glm::translate(glm::mat4(1), {0, 1.2f, 0}), glm::vec3(0.4f)),
        {1, 1, 1, 1});
    // The line of sight to the origin passes 1.2 / sqrt(2), about 0.85, from the ball's centre.
    // That is more than the shrunken ball reaches, so the sampled pixel is ground and not ball.
    const glm::vec3 spot = *CameraMath::WorldToScreen(list.camera, {0, 0, 0}, {128, 128});
    const auto ground = [&](const Bitmap& picture) {
        return picture.Pixel(static_cast<int>(spot.x), static_cast<int>(spot.y)).r;
    };
    // Both renders sample the same pixel and differ only in the shadow flag, so the drop in
    // brightness is the shadow's alone.
    const int lit = ground(Render(list, {128, 128}));
    ball.shadow = true;
    const int shaded = ground(Render(list, {128, 128}));
    EXPECT_EQ(renderer_->LastFrame().shadowDraws, 1);
    EXPECT_LT(shaded, lit - 25);
    EXPECT_GT(shaded, lit / 2) << "a blob shadow is soft, not black";
}

TEST_P(GlRendererTest, HealthBarFillGrowsFromTheLeft) {
    RenderList list = FacingList();
    list.clearColour = {0, 0, 0, 1};
    // Three units wide and centred on 0, the bar spans -1.5 to 1.5. A quarter fill ends at -0.75,
    // so -1.2 lies in the fill and 0.5 in the background.
    WorldImageDraw& bar = list.AddWorldImage({0, 0, 0}, {3.0f, 1.0f}, 0.25f);
    bar.background = {0, 0, 1, 1};
    bar.fillColour = {0, 1, 0, 1};
    const Bitmap picture = Render(list, {128, 128});
    const auto at = [&](float x) {
        const glm::vec3 s = *CameraMath::WorldToScreen(list.camera, {x, 0, 0}, {128, 128});
        return picture.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_GT(at(-1.2f).g, 200);  // inside the first quarter
    EXPECT_LT(at(-1.2f).b, 50);
    EXPECT_GT(at(0.5f).b, 200);  // the rest shows the background
    EXPECT_LT(at(0.5f).g, 50);
}

TEST_P(GlRendererTest, TargetShownInTheUiKeepsItsTransparency) {
    const TargetHandle preview = renderer_->CreateTarget({128, 128});
    RenderList inner = FacingList();
    inner.clearColour = {0, 0, 0, 0};
    inner.AddMesh(box_, glm::mat4(1), kBoxColour);
    // The preview must be drawn before the outer list that shows it is rendered.
    renderer_->Render(inner, preview);

    RenderList outer;
    outer.clearColour = {0, 0, 1, 1};
    outer.canvasSize = {128, 128};
    // A render target's handle serves as a picture for a screen item, just as an uploaded
    // texture's does.
    outer.AddScreenQuad({0, 0, 128, 128}, {1, 1, 1, 1}).texture = preview;
    const Bitmap picture = Render(outer, {128, 128});
    EXPECT_EQ(renderer_->LastFrame().screenQuads, 1);
    EXPECT_NEAR(picture.Pixel(64, 64).r, 204, 5);
    // The preview is fully transparent in this corner, so the outer blue must come through
    // untouched.
    EXPECT_EQ(picture.Pixel(2, 2), glm::u8vec4(0, 0, 255, 255));
    // The picture keeps its orientation: the box's top edge stays at the top.
    const Bitmap direct = renderer_->ReadPixels(preview);
    // Where the preview has any alpha, the box's red must show; where it has none, the red must
    // stay low.
    for (int y : {20, 40, 100}) {
        EXPECT_EQ(picture.Pixel(64, y).a, 255);
        EXPECT_EQ(direct.Pixel(64, y).a > 0, picture.Pixel(64, y).r > 100) << y;
    }
    renderer_->DestroyTarget(preview);
}

// Four coloured quarters: red top-left, green top-right, blue bottom-left, white
// bottom-right.
Bitmap Quarters(int size) {
    Bitmap image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rows count downwards, so the bottom half starts at size / 2. Four different colours
            // make a turn, mirror or crop of the picture recognisable.
            const bool right = x >= size / 2, bottom = y >= size / 2;
            image.SetPixel(
                x, y,
                bottom ? (right ? glm::u8vec4(255) : glm::u8vec4(0, 0, 255, 255))
                       : (right ? glm::u8vec4(0, 255, 0, 255) : glm::u8vec4(255, 0, 0, 255)));
        }
    }
    return image;
}

TEST_P(GlRendererTest, TextureItemShowsItsPictureWithUvAndRotation) {
    const TargetHandle texture = renderer_->CreateTexture(Quarters(64));
    ASSERT_TRUE(texture);
    // Uploaded pictures and render targets share one kind of handle, so the size query and
    // DestroyTarget serve both.
    EXPECT_EQ(renderer_->TargetSize(texture), glm::ivec2(64, 64));
    constexpr glm::u8vec4 R(255, 0, 0, 255), G(0, 255, 0, 255), B(0, 0, 255, 255), W(255),
        K(0, 0, 0, 255);
    struct Spot {
        glm::ivec2 at;
        glm::u8vec4 colour;
    };
    struct Case {
        const char* name;
        // The rect is x, y, width and height, whereas the uv is left, top, right and bottom. That
        // is why a uv of {1, 0, 0, 1} mirrors the picture.
        glm::vec4 rect;
        glm::vec4 uv;
        float rotation;
        // The pivot is a fraction of the rect: {0.5, 0.5} is its centre and {0, 0} its top-left
        // corner.
        glm::vec2 pivot;
        std::vector<Spot> seen;
    };
    // Centres of the screen's quarters.
    constexpr glm::ivec2 TL(32, 32), TR(96, 32), BL(32, 96), BR(96, 96);
    const float quarterTurn = glm::half_pi<float>();
    // With y pointing down, a quarter turn counter-clockwise takes an offset (dx, dy) from the
    // pivot to (dy, -dx). In the last case the pivot is (64, 64): the red quarter's centre (80,
    // 80) has the offset (16, 16), which becomes (16, -16) and lands at (80, 48). Green at (112,
    // 80) goes from (48, 16) to (16, -48), which is (80, 16).
    const Case cases[] = {
        {"whole picture",
         {0, 0, 128, 128},
         {0, 0, 1, 1},
         0,
         {0.5f, 0.5f},
         {{TL, R}, {TR, G}, {BL, B}, {BR, W}}},
        {"uv of one quarter",
         {0, 0, 128, 128},
         {0.5f, 0, 1, 0.5f},
         0,
         {0.5f, 0.5f},
         {{TL, G}, {TR, G}, {BL, G}, {BR, G}}},
        {"uv mirrored",
         {0, 0, 128, 128},
         {1, 0, 0, 1},
         0,
         {0.5f, 0.5f},
         {{TL, G}, {TR, R}, {BL, W}, {BR, B}}},
        // Counter-clockwise: what was on the right is now at the top.
        {"quarter turn",
         {0, 0, 128, 128},
         {0, 0, 1, 1},
         quarterTurn,
         {0.5f, 0.5f},
         {{TL, G}, {TR, W}, {BL, R}, {BR, B}}},
        {"half turn",
         {0, 0, 128, 128},
         {0, 0, 1, 1},
         2 * quarterTurn,
         {0.5f, 0.5f},
         {{TL, W}, {TR, B}, {BL, G}, {BR, R}}},
        // Placed in the bottom-right quarter and turned about its own top-left corner, it
        // swings up into the top-right quarter.
        {"pivot at the corner",
         {64, 64, 64, 64},
         {0, 0, 1, 1},
         quarterTurn,
         {0, 0},
         {{{80, 48}, R}, {{80, 16}, G}, {{112, 48}, B}, {{112, 16}, W}, {TL, K}, {BR, K}}},
    };
    for (const Case& c : cases) {
        RenderList list;
        list.clearColour = {0, 0, 0, 1};
        list.canvasSize = {128, 128};
        ScreenItem& item = list.AddScreenQuad(c.rect, {1, 1, 1, 1});
        item.texture = texture;
        item.uv = c.uv;
        item.rotation = c.rotation;
        item.pivot = c.pivot;
        const Bitmap picture = Render(list, {128, 128});
        // The spots sit in the middle of the coloured areas, away from the seams where filtering
        // mixes neighbours.
        for (const Spot& spot : c.seen) {
            const glm::u8vec4 got = picture.Pixel(spot.at.x, spot.at.y);
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_NEAR(got[channel], spot.colour[channel], 8)
                    << c.name << " at " << spot.at.x << "," << spot.at.y << " channel " << channel;
            }
        }
    }
    renderer_->DestroyTarget(texture);
    // A destroyed handle is still valid to ask about; it answers with size zero.
    EXPECT_EQ(renderer_->TargetSize(texture), glm::ivec2(0));
}

TEST_P(GlRendererTest, TexturedFillCropsThePicture) {
    const TargetHandle texture = renderer_->CreateTexture(Quarters(64));
    RenderList list;
    list.clearColour = {0, 0, 0, 1};
    list.canvasSize = {128, 128};
    ScreenItem& bar = list.AddScreenQuad({0, 0, 128, 128}, {1, 1, 1, 1});
    bar.texture = texture;
    // The fill ends at column 64. Column 48 should show the picture at 48 / 128 = 0.375, which is
    // red; a whole picture squeezed into the fill would show 48 / 64 = 0.75 there, which is green.
    // Column 96 lies past the fill and keeps the clear colour.
    bar.fill = 0.5f;
    const Bitmap picture = Render(list, {128, 128});
    // The left half of the picture at its own scale: red where a squeezed whole would show
    // green.
    EXPECT_EQ(picture.Pixel(48, 32), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(picture.Pixel(48, 96), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(picture.Pixel(96, 32), glm::u8vec4(0, 0, 0, 255));
    renderer_->DestroyTarget(texture);
}

TEST_P(GlRendererTest, TextureEdgesBlendWithoutDarkFringes) {
    // An opaque red square on texels that are transparent but green, as exporters leave
    // them; stretched so filtering blends the edge texels over a black background.
    Bitmap image(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            // Halfway between an opaque red and a clear green texel, plain averaging gives green
            // 128 at alpha 0.5, which shows as about 64 on black. Multiplied by alpha before
            // filtering, the green is already zero.
            image.SetPixel(x, y, inside ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 0));
        }
    }
    const TargetHandle texture = renderer_->CreateTexture(image);
    RenderList list;
    list.clearColour = {0, 0, 0, 1};
    list.canvasSize = {128, 128};
    list.AddScreenQuad({0, 0, 128, 128}, {1, 1, 1, 1}).texture = texture;
    const Bitmap picture = Render(list, {128, 128});
    // Each texel covers 16 pixels, so row 64 runs through both blended edges of the square; the
    // strongest green along it decides.
    int greenest = 0;
    for (int x = 0; x < 128; ++x) {
        greenest = std::max<int>(greenest, picture.Pixel(x, 64).g);
    }
    EXPECT_LE(greenest, 4);
    EXPECT_EQ(picture.Pixel(64, 64), glm::u8vec4(255, 0, 0, 255));
    // Pixels of a texture read back as uploaded.
    const Bitmap back = renderer_->ReadPixels(texture);
    ASSERT_EQ(back.Width(), 8);
    EXPECT_EQ(back.Pixel(3, 3), glm::u8vec4(255, 0, 0, 255));
    // Only the alpha is compared, because the colour of a fully transparent texel does not survive
    // premultiplying.
    EXPECT_EQ(back.Pixel(0, 0).a, 0);
    // Textures are not drawn into.
    LogCapture log;
    // The refusal is logged as a warning, so it does not count among the errors that TearDown
    // forbids.
    renderer_->Render(list, texture);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Renderer: render into a texture ignored"));
    renderer_->DestroyTarget(texture);
}

TEST_P(GlRendererTest, ProgramBinariesAreCachedCheckedAndReplaced) {
    const std::filesystem::path cache =
        std::filesystem::path(MA_BINARY_DIR) / "program-cache-test" / GetParam().name;
    // The first build below must find nothing to load. The folder is named after the variant, so
    // backends never meet each other's binaries here.
    std::filesystem::remove_all(cache);
    // The folder is listed anew on each call, since the builds add, replace and remove files
    // between calls.
    const auto binaries = [&cache] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cache)) {
            files.push_back(entry.path());
        }
        return files;
    };
    // The sources carry no #version line, so the same text can be built for desktop GL and for
    // GLES by passing the flag.
    const char* vertex =
        "layout(location = 0) in vec3 a_position;\n"
        "void main() { gl_Position = vec4(a_position, 1.0); }\n";
    const char* fragment = "out vec4 o_colour;\nvoid main() { o_colour = vec4(1.0); }\n";
    const bool gles = GetParam().gles;
    const std::optional<ShaderProgram> first =
        ShaderProgram::Build("t", vertex, fragment, gles, cache);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->FromCache());
    ASSERT_EQ(binaries().size(), 1u);
    const std::filesystem::path file = binaries().front();
    const std::optional<ShaderProgram> second =
        ShaderProgram::Build("t", vertex, fragment, gles, cache);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->FromCache());
    // A binary the driver refuses is compiled again and written anew.
    const auto size = std::filesystem::file_size(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x01\x02\x03\x04garbage";
    const std::optional<ShaderProgram> refused =
        ShaderProgram::Build("t", vertex, fragment, gles, cache);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->FromCache());
    EXPECT_EQ(std::filesystem::file_size(file), size);
    EXPECT_TRUE(ShaderProgram::Build("t", vertex, fragment, gles, cache)->FromCache());
    // Other sources: another binary, and the old one goes.
    const char* red = "out vec4 o_colour;\nvoid main() { o_colour = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    // The same name with another fragment source misses the cache. The folder still holds one
    // file, but under a new name, so the file name depends on more than the program's name.
    EXPECT_FALSE(ShaderProgram::Build("t", vertex, red, gles, cache)->FromCache());
    ASSERT_EQ(binaries().size(), 1u);
    EXPECT_NE(binaries().front(), file);
    // Binaries swapped between two programs: the driver might take either; each is refused
    // by the key of what made it, logged, compiled again and drawn as compiled.
    const std::optional<ShaderProgram> other =
        ShaderProgram::Build("u", vertex, fragment, gles, cache);
    ASSERT_TRUE(other);
    ASSERT_EQ(binaries().size(), 2u);
    // The order of a directory listing is unspecified, but a swap is the same whichever file comes
    // first.
    const std::filesystem::path a = binaries()[0], b = binaries()[1];
    const std::filesystem::path aside = cache / "aside";
    // The spare name is needed because renaming a straight onto b would replace b. It is gone
    // again after the third rename, so the folder is back to two files.
    std::filesystem::rename(a, aside);
    std::filesystem::rename(b, a);
    std::filesystem::rename(aside, b);
    {
        LogCapture log;
        EXPECT_FALSE(ShaderProgram::Build("t", vertex, red, gles, cache)->FromCache());
        EXPECT_FALSE(ShaderProgram::Build("u", vertex, fragment, gles, cache)->FromCache());
        EXPECT_EQ(log.Count("was made for another program; compiling again"), 2u);
    }
    // Both hits show that the refused builds put the right binaries back under their own names.
    EXPECT_TRUE(ShaderProgram::Build("t", vertex, red, gles, cache)->FromCache());
    EXPECT_TRUE(ShaderProgram::Build("u", vertex, fragment, gles, cache)->FromCache());
    // A flipped byte in the binary is caught by its checksum, before the driver sees it.
    for (const std::filesystem::path& f : binaries()) {
        // Opening for reading and writing keeps the contents; opening for writing alone would
        // empty the file.
        std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
        const auto last = static_cast<std::streamoff>(std::filesystem::file_size(f) - 1);
        io.seekg(last);
        // Flipping all eight bits guarantees a different byte, whatever was there.
        const char byte = static_cast<char>(io.get() ^ 0xff);
        // Reading moved the position past the byte, and a file stream needs a seek between reading
        // and writing anyway.
        io.seekp(last);
        io.put(byte);
    }
    {
        LogCapture log;
        EXPECT_FALSE(ShaderProgram::Build("t", vertex, red, gles, cache)->FromCache());
        EXPECT_FALSE(ShaderProgram::Build("u", vertex, fragment, gles, cache)->FromCache());
        EXPECT_EQ(log.Count("does not match its checksum; compiling again"), 2u);
    }
    // Programs from the cache draw as compiled ones do.
    const glm::ivec2 size2(96, 96);
    RenderList list = FacingList();
    list.AddMesh(box_, glm::mat4(1), kBoxColour).outline = true;
    list.AddScreenQuad({10, 10, 30, 20}, {0.2f, 0.4f, 0.9f, 1});
    // The fixture's renderer was given no program cache folder, so its picture is the reference
    // for the cached ones.
    const Bitmap compiled = Render(list, size2);
    // The first run can leave its programs in the folder for the second to load; both must match
    // the reference exactly.
    for (int run = 0; run < 2; ++run) {
        RendererOptions options;
        options.gles = gles;
        options.msaaSamples = GetParam().msaa;
        options.fontCacheFolder = std::string(MA_BINARY_DIR) + "/font-cache";
        options.programCacheFolder = cache;
        std::unique_ptr<Renderer> cached = Renderer::Create(options);
        ASSERT_NE(cached, nullptr);
        const MeshHandle box = cached->CreateMesh(MeshFactory::Box(glm::vec3(1)));
        // The mesh handle in the list belongs to the fixture's renderer, so a copy gets the new
        // renderer's box. It is the only mesh in the list.
        RenderList again = list;
        again.meshes.front().mesh = box;
        const TargetHandle target = cached->CreateTarget(size2);
        cached->Render(again, target);
        EXPECT_EQ(cached->ReadPixels(target).Data(), compiled.Data()) << run;
        cached->DestroyTarget(target);
    }
}

// The renderer lets the compiler go once its programs are built; anything compiled after
// that (the debug GUI's programs, a second renderer) must still compile and draw the same.
TEST_P(GlRendererTest, ProgramsCompileAndDrawAfterTheCompilerIsReleased) {
    RenderList list = FacingList();
    list.AddMesh(box_, glm::mat4(1), kBoxColour).outline = true;
    list.AddScreenQuad({10, 10, 30, 20}, {0.2f, 0.4f, 0.9f, 1});
    const Bitmap before = Render(list, {96, 96});
    // The second round releases a compiler that was put to use again after the first release.
    for (int release = 0; release < 2; ++release) {
        ShaderProgram::ReleaseCompiler();
        // Asking right after the release keeps an error it raised from being blamed on later
        // calls.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const char* vertex =
            "layout(location = 0) in vec3 a_position;\n"
            "void main() { gl_Position = vec4(a_position, 1.0); }\n";
        const char* fragment = "out vec4 o_colour;\nvoid main() { o_colour = vec4(1.0); }\n";
        // No cache folder is passed, so the program really has to be compiled.
        EXPECT_TRUE(ShaderProgram::Build("after-release", vertex, fragment, GetParam().gles));
        RendererOptions options;
        options.gles = GetParam().gles;
        options.msaaSamples = GetParam().msaa;
        options.fontCacheFolder = std::string(MA_BINARY_DIR) + "/font-cache";
        std::unique_ptr<Renderer> again = Renderer::Create(options);
        ASSERT_NE(again, nullptr);
        RenderList copy = list;
        copy.meshes.front().mesh = again->CreateMesh(MeshFactory::Box(glm::vec3(1)));
        const TargetHandle target = again->CreateTarget({96, 96});
        again->Render(copy, target);
        EXPECT_EQ(again->ReadPixels(target).Data(), before.Data()) << release;
        again->DestroyTarget(target);
    }
}

TEST_P(GlRendererTest, FlushingMeshBatchesLeavesThePictureAsItWas) {
    RenderList list = FacingList();
    const glm::mat4 small = glm::scale(glm::mat4(1), glm::vec3(0.4f));
    // Three meshes, so three instanced runs; the boxes overlap the sphere in depth.
    for (int i = 0; i < 4; ++i) {
        // Each step moves a pair right by 1, up by 0.3 and back by 0.2, so the last box sits at
        // (1.5, 0.9, 0.6). The sphere is set 0.2 right and 0.1 back from its box, so the two cut
        // into each other.
        const glm::mat4 at = glm::translate(glm::mat4(1), {-1.5f + i, 0.3f * i, 0.2f * i});
        list.AddMesh(box_, at * small, kBoxColour).outline = true;
        list.AddMesh(sphere_, glm::translate(at, {0.2f, 0, 0.1f}) * small, {0.2f, 0.6f, 0.9f, 1});
    }
    list.AddMesh(plane_, glm::translate(glm::mat4(1), {0, -1, 0}), {0.3f, 0.8f, 0.3f, 1});
    const Bitmap whole = Render(list, {160, 160});
    // The fixture leaves flushTriangles at its default, and this scene stays below it, so the
    // reference picture is drawn without a flush.
    EXPECT_EQ(renderer_->LastFrame().flushes, 0);

    struct Case {
        // The limits of 1 and 200 are below what the scene draws, a million is above it; flushes
        // states which side each falls on.
        int64_t flushTriangles;
        bool flushes;
    };
    for (const Case c : {Case{1, true}, Case{200, true}, Case{1'000'000, false}}) {
        RendererOptions options;
        options.gles = GetParam().gles;
        options.msaaSamples = GetParam().msaa;
        options.fontCacheFolder = std::string(MA_BINARY_DIR) + "/font-cache";
        options.flushTriangles = c.flushTriangles;
        std::unique_ptr<Renderer> flushing = Renderer::Create(options);
        ASSERT_NE(flushing, nullptr);
        // Handles are per renderer: the same meshes again, in the same order.
        const MeshHandle box = flushing->CreateMesh(MeshFactory::Box(glm::vec3(1)));
        const MeshHandle sphere = flushing->CreateMesh(MeshFactory::Sphere(1.0f));
        const MeshHandle plane = flushing->CreateMesh(MeshFactory::Plane({1, 1}));
        RenderList again = list;
        for (MeshDraw& draw : again.meshes) {
            // Whatever is neither box nor sphere is taken for the plane, which holds because the
            // list uses just these three meshes.
            draw.mesh = draw.mesh == box_ ? box : draw.mesh == sphere_ ? sphere : plane;
        }
        const TargetHandle target = flushing->CreateTarget({160, 160});
        // Each batch waits for the one before it; a second frame starts with none pending.
        for (int frame = 0; frame < 2; ++frame) {
            flushing->Render(again, target);
            EXPECT_EQ(flushing->LastFrame().flushes > 0, c.flushes) << c.flushTriangles;
            const Bitmap picture = flushing->ReadPixels(target);
            // Flushing may change when work reaches the driver but never a pixel, so the pictures
            // are compared exactly, with no tolerance.
            EXPECT_EQ(picture.Data(), whole.Data()) << c.flushTriangles << " frame " << frame;
        }
        flushing->DestroyTarget(target);
    }
}

TEST_P(GlRendererTest, TallPictureReadsBackRowForRow) {
    // Wide and tall enough to go up in several bands of rows, the last one short: every row
    // must land where it was, premultiplied once.
    constexpr int kWidth = 700, kHeight = 157;
    Bitmap image(kWidth, kHeight);
    const auto colourOf = [](int y) {
        return glm::u8vec4(static_cast<uint8_t>(y), static_cast<uint8_t>(255 - y),
                           static_cast<uint8_t>((y * 7) % 256), 255);
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A clear column: premultiplied, its colour must read back as nothing.
            image.SetPixel(x, y, x == 5 ? glm::u8vec4(200, 200, 200, 0) : colourOf(y));
        }
    }
    const TargetHandle texture = renderer_->CreateTexture(image);
    ASSERT_TRUE(texture);
    const Bitmap back = renderer_->ReadPixels(texture);
    ASSERT_EQ(back.Width(), kWidth);
    ASSERT_EQ(back.Height(), kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // First, middle and last column together also catch a row that is shifted sideways. None
        // of them is the clear column 5.
        for (int x : {0, kWidth / 2, kWidth - 1}) {
            ASSERT_EQ(back.Pixel(x, y), colourOf(y)) << x << "," << y;
        }
        ASSERT_EQ(back.Pixel(5, y).a, 0) << y;
    }
    renderer_->DestroyTarget(texture);
}

TEST_P(GlRendererTest, ScreenTextStaysInsideItsRect) {
    RenderList list;
    list.clearColour = {0, 0, 0, 1};
    list.canvasSize = {1080, 1920};
    list.AddScreenText("MERGE", {100, 800, 880, 200}, 150, {1, 1, 1, 1});
    const Bitmap picture = Render(list, {270, 480});
    // The canvas is four times the target, so the rect becomes columns 25 to 245 and rows 200 to
    // 250, and the text is 150 / 4 = 37.5 pixels tall. Requiring bright pixels inside keeps an
    // empty picture from passing.
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 270; ++x) {
            const bool bright = picture.Pixel(x, y).r > 128;
            const bool inRect = x >= 25 && x < 245 && y >= 200 && y < 250;
            (inRect ? inside : outside) += bright ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 400);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(renderer_->LastFrame().screenTexts, 1);
}

// A font loaded before the renderer (as the game does beside the window's creation) is the
// one it draws with: the same font draws the same text as one the renderer loads itself, and
// a different one is used as given, not replaced by fontPath's.
TEST_P(GlRendererTest, FontLoadedAheadIsTheOneDrawn) {
    RenderList list;
    list.clearColour = {0, 0, 0, 1};
    list.canvasSize = {1080, 1920};
    list.AddScreenText("MERGE 42", {100, 800, 880, 200}, 150, {1, 1, 1, 1});
    const glm::ivec2 size(270, 480);
    const Bitmap own = Render(list, size);
    struct Case {
        const char* name;
        float pixelHeight;
        bool sameAsOwn;
    };
    // The first case takes the default height so that its bake equals the one the renderer makes
    // for itself; the second must give a visibly different picture.
    for (const Case c : {Case{"same font", FontAtlasOptions{}.pixelHeight, true},
                         Case{"smaller bake", 20.0f, false}}) {
        FontAtlasOptions fontOptions;
        fontOptions.pixelHeight = c.pixelHeight;
        fontOptions.cacheFolder = std::string(MA_BINARY_DIR) + "/font-cache";
        std::promise<std::optional<FontAtlas>> loaded;
        // The promise is fulfilled before the renderer is created, so nothing has to wait for the
        // font.
        loaded.set_value(FontAtlas::Load(FontAtlas::DefaultFontPath(), fontOptions));
        RendererOptions options;
        options.gles = GetParam().gles;
        options.msaaSamples = GetParam().msaa;
        // Falling back to this path would log an error, and TearDown would fail the test.
        options.fontPath = "/nonexistent/font.ttf";
        // A shared future can be read more than once: the renderer takes the font from it, and the
        // test reads it again below.
        options.font = loaded.get_future().share();
        std::unique_ptr<Renderer> ahead = Renderer::Create(options);
        ASSERT_NE(ahead, nullptr) << c.name;
        ASSERT_NE(ahead->Font(), nullptr) << c.name;
        EXPECT_EQ(ahead->Font()->Size(), options.font.get()->Size()) << c.name;
        const TargetHandle target = ahead->CreateTarget(size);
        ahead->Render(list, target);
        const Bitmap picture = ahead->ReadPixels(target);
        EXPECT_EQ(picture.Data() == own.Data(), c.sameAsOwn) << c.name;
        ahead->DestroyTarget(target);
    }
}

// Lowest row that shows the red text, or -1.
int LowestTextRow(const Bitmap& picture) {
    // Rows count downwards, so the search starts at the bottom and the first hit is the lowest.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const glm::u8vec4 p = picture.Pixel(x, y);
            // The backgrounds in use are grey, with equal channels, so they cannot be above 150 in
            // red and below 90 in green at once.
            if (p.r > 150 && p.g < 90 && p.b < 90) {
                return y;
            }
        }
    }
    return -1;
}

TEST_P(GlRendererTest, DescendersAreNotClipped) {
    // "gy" reaches below the baseline by about a fifth of its size, "ac" does not; both
    // stand on the same baseline. On screen, and as a label standing on the ground.
    struct Case {
        const char* name;
        bool world;
    };
    for (const Case& c : {Case{"screen", false}, Case{"label on the ground", true}}) {
        // The lowest red row, and the text's size in pixels.
        const auto lowest = [&](const char* text) {
            RenderList list;
            list.clearColour = {0.2f, 0.2f, 0.2f, 1};
            // The canvas equals the target in size, so for screen text a size of 100 is also 100
            // pixels.
            list.canvasSize = {256, 256};
            float pixels = 100.0f;
            if (c.world) {
                list.camera.position = {0, 3, -3};
                list.camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
                list.light.direction = {0, -1, 0};
                list.AddMesh(plane_, glm::scale(glm::mat4(1), glm::vec3(10)),
                             {0.3f, 0.3f, 0.3f, 1});
                // As the unit labels stand: a little above the ground.
                list.AddText(text, {0, 0.03f, 0}, 0.5f, {1, 0, 0, 1});
                // A label's size is given in world units, so its height in pixels comes from
                // projecting its foot at 0.03 and its top at 0.03 + 0.5.
                const glm::vec3 top =
                    *CameraMath::WorldToScreen(list.camera, {0, 0.53f, 0}, {256, 256});
                const glm::vec3 bottom =
                    *CameraMath::WorldToScreen(list.camera, {0, 0.03f, 0}, {256, 256});
                pixels = bottom.y - top.y;
            } else {
                list.AddScreenText(text, {0, 64, 256, 128}, pixels, {1, 0, 0, 1});
            }
            return std::pair<int, float>(LowestTextRow(Render(list, {256, 256})), pixels);
        };
        const auto [plain, size] = lowest("ac");
        const int descending = lowest("gy").first;
        // LowestTextRow gives -1 when no text shows, and subtracting that would let the comparison
        // below pass without a baseline.
        ASSERT_GT(plain, 0) << c.name;
        // Descenders reach about 0.2 of the size below the baseline; clipped ones nothing.
        EXPECT_GT(descending - plain, 0.12f * size) << c.name;
    }
}

TEST_P(GlRendererTest, TextLinesUpWithItsMeasuredWidth) {
    ASSERT_NE(renderer_->Font(), nullptr);
    constexpr float kSize = 60.0f;
    // The rect spans columns 20 to 236. A line measuring 150 would start at 20, 53 or 86 for left,
    // centre and right.
    const glm::vec4 rect(20, 60, 216, 100);
    const float measured = renderer_->Font()->MeasureText("MERGE", kSize);
    struct Case {
        TextAlign align;
        float inkLeft;  // where the measured width puts the line's left end
    };
    for (const Case& c :
         {Case{TextAlign::Left, rect.x}, Case{TextAlign::Center, rect.x + (rect.z - measured) / 2},
          Case{TextAlign::Right, rect.x + rect.z - measured}}) {
        RenderList list;
        list.clearColour = {0, 0, 0, 1};
        list.canvasSize = {256, 256};
        list.AddScreenText("MERGE", rect, kSize, {1, 0, 0, 1}).align = c.align;
        const Bitmap picture = Render(list, {256, 256});
        // Starting from impossible extremes makes a picture without text fail the expectations
        // below.
        int left = 256, right = -1;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                if (picture.Pixel(x, y).r > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // Side bearings keep the ink a little inside the measured line.
        EXPECT_NEAR(left, c.inkLeft, 0.1f * kSize) << static_cast<int>(c.align);
        // The last lit column is inclusive, so the ink ends one further on. The tolerance is 0.1 *
        // 60 = 6 pixels.
        EXPECT_NEAR(right + 1, c.inkLeft + measured, 0.1f * kSize) << static_cast<int>(c.align);
        EXPECT_GE(left, c.inkLeft - 1) << static_cast<int>(c.align);
        EXPECT_LE(right, c.inkLeft + measured + 1) << static_cast<int>(c.align);
    }
}

TEST_P(GlRendererTest, EveryAtlasSpriteShowsInItsCell) {
    // The contact sheet of the game's icons: each fitted into a cell with its name under it.
    SpriteAtlas atlas = SpriteAtlas::Load(std::filesystem::path(MA_ASSETS_DIR) / "ui", 1.0f, {},
                                          SvgRasteriser::Rasterise);
    // The upload comes before the list is built because the items below take their texture handle
    // from the sprites.
    atlas.Upload(*renderer_);
    ASSERT_TRUE(atlas.Texture());
    constexpr int kColumns = 6;
    constexpr float kCell = 180.0f;
    // Rounds up, so a part-filled row gets its space: 20 sprites give (20 + 5) / 6 = 4 rows.
    const int rows = (static_cast<int>(atlas.Sprites().size()) + kColumns - 1) / kColumns;
    const glm::vec2 canvas(kColumns * kCell, rows * (kCell + 30.0f));
    RenderList list;
    const glm::vec4 background(0.23f, 0.36f, 0.62f, 1.0f);
    list.clearColour = background;
    list.canvasSize = canvas;
    std::vector<glm::vec4> cells;
    int index = 0;
    for (const auto& [name, sprite] : atlas.Sprites()) {
        // Sprite 8 goes to column 2 of row 1, with its corner at (360, 210); the extra 30 in a
        // row's height is for the name.
        const glm::vec2 corner(static_cast<float>(index % kColumns) * kCell,
                               static_cast<float>(index / kColumns) * (kCell + 30.0f));
        // The tighter side decides, which keeps the proportions: a 300 by 100 sprite is scaled by
        // 0.5 to 150 by 50 and then centred in the cell.
        const float fit = std::min(150.0f / sprite.size.x, 150.0f / sprite.size.y);
        const glm::vec2 size = sprite.size * fit;
        const glm::vec4 rect(corner + (glm::vec2(kCell) - size) * 0.5f, size);
        ScreenItem& item = list.AddScreenQuad(rect, {1, 1, 1, 1});
        item.texture = sprite.texture;
        item.uv = sprite.uv;
        // The rects are kept in drawing order; the loop over the pixels goes through the sprites
        // in the same order and finds them by index.
        cells.push_back(rect);
        // The quad's fields are all set by now, so its reference is no longer used once the list
        // grows.
        ScreenItem& label =
            list.AddScreenText(name, {corner.x, corner.y + kCell - 8, kCell, 30}, 26, {1, 1, 1, 1});
        label.outlineWidth = 0.12f;
        ++index;
    }
    const glm::ivec2 pixels(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    const Bitmap sheet = Render(list, pixels);
    // One variant writes the sheet, so the others don't overwrite it. The test compares with the
    // name given at the bottom, so renaming that variant stops the writing.
    if (std::string(GetParam().name) == "core") {
        EXPECT_TRUE(sheet.WritePng(std::string(MA_BINARY_DIR) + "/ui-contact-sheet.png"));
    }
    const glm::u8vec4 clear(glm::round(background * 255.0f));
    index = 0;
    for (const auto& [name, sprite] : atlas.Sprites()) {
        const glm::vec4 rect = cells[index++];
        int drawn = 0, total = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); y += 2) {
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); x += 2) {
                // Widened to int first, because differences of unsigned bytes could not go below
                // zero.
                const glm::ivec4 d = glm::ivec4(sheet.Pixel(x, y)) - glm::ivec4(clear);
                drawn += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 30 ? 1 : 0;
                ++total;
            }
        }
        // One pixel in four is sampled, and a tenth of the samples must differ from the
        // background, which leaves room for thin icons.
        EXPECT_GT(drawn, total / 10) << name << " hardly shows";
    }
    renderer_->DestroyTarget(atlas.Texture());
}

TEST_P(GlRendererTest, TextTurnsWithItsItem) {
    // A wide line turned a quarter counter-clockwise about its centre stands upright and
    // reads bottom to top: its first letter ends up at the bottom.
    const auto ink = [&](float rotation) {
        // Two lines are laid over each other: the whole word in red, then its first letter in
        // green, padded with spaces to roughly the word's width so that centring puts it over the
        // red M.
        RenderList list;
        list.clearColour = {0, 0, 0, 1};
        list.canvasSize = {256, 256};
        list.AddScreenText("MERGE", {28, 98, 200, 60}, 50, {1, 0, 0, 1}).rotation = rotation;
        // The first letter in another colour.
        list.AddScreenText("M    ", {28, 98, 200, 60}, 50, {0, 1, 0, 1}).rotation = rotation;
        const Bitmap picture = Render(list, {256, 256});
        // The box starts inside out and grows with each lit pixel; the green pixels are averaged
        // to locate the first letter.
        glm::ivec4 box(256, 256, -1, -1);
        glm::vec2 first(0.0f);
        int firstCount = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const glm::u8vec4 p = picture.Pixel(x, y);
                if (p.r > 128 || p.g > 128) {
                    box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x),
                           std::max(box.w, y)};
                }
                if (p.g > 128) {
                    first += glm::vec2(x, y);
                    ++firstCount;
                }
            }
        }
        // Without a green pixel the sum is returned as it is, which avoids dividing by zero; (0,
        // 0) then fails the last expectation.
        return std::pair(box, firstCount > 0 ? first / static_cast<float>(firstCount) : first);
    };
    const auto [flat, flatFirst] = ink(0.0f);
    const auto [upright, uprightFirst] = ink(glm::half_pi<float>());
    EXPECT_GT(flat.z - flat.x, 2 * (flat.w - flat.y));
    EXPECT_GT(upright.w - upright.y, 2 * (upright.z - upright.x));
    // Both stay centred on the rect's centre.
    EXPECT_NEAR((upright.x + upright.z) / 2.0f, 128.0f, 6.0f);
    EXPECT_NEAR((upright.y + upright.w) / 2.0f, 128.0f, 6.0f);
    // Both limits are 28 pixels from the centre at 128. The turn takes a point that far to the
    // left of the centre to the same distance below it.
    EXPECT_LT(flatFirst.x, 100.0f);
    EXPECT_GT(uprightFirst.y, 156.0f);
}

TEST_P(GlRendererTest, WindowScreenshotReadsTheBackBuffer) {
    RenderList list = FacingList();
    list.AddMesh(box_, glm::mat4(1), kBoxColour);
    renderer_->Render(list);
    // The read comes before the swap, because the contents of the back buffer are undefined after
    // it.
    const Bitmap shot = renderer_->ReadPixels();
    ASSERT_EQ(shot.Width(), window_->DrawableSize().x);
    ASSERT_EQ(shot.Height(), window_->DrawableSize().y);
    const glm::u8vec4 centre = shot.Pixel(shot.Width() / 2, shot.Height() / 2);
    EXPECT_NEAR(centre.r, 204, 4);
    EXPECT_NEAR(centre.g, 77, 4);
    window_->SwapBuffers();
}

TEST_P(GlRendererTest, CountsMatchTheNullBackend) {
    NullRenderer null;
    // Each scene is made with the renderer it will be drawn by, since mesh handles are not
    // interchangeable.
    DemoScene glScene(*renderer_);
    DemoScene nullScene(null);
    RenderList list;
    glScene.Build(list);
    const TargetHandle target = renderer_->CreateTarget({270, 480});
    renderer_->Render(list, target);
    FrameStats drawn = renderer_->LastFrame();
    // Batched: one call per mesh for the shading and for the outlines, one per quad pass
    // (8 meshes in the demo; its UI uses no picture, so one run there too).
    EXPECT_GT(drawn.meshDraws, 100);
    EXPECT_LE(drawn.drawCalls, 8 + 8 + 3);
    // Draw calls depend on batching, which only a real backend does, so they are limited above and
    // then left out of the comparison.
    drawn.drawCalls = 0;
    // The list is used again, so Build has to replace its contents: draws left from the first
    // scene would inflate the null counts.
    nullScene.Build(list);
    null.Render(list);
    EXPECT_EQ(drawn, null.LastFrame());
}

TEST_P(GlRendererTest, UnknownTargetsAreRefused) {
    LogCapture log;
    RenderList list = FacingList();
    list.AddMesh(box_, glm::mat4(1), kBoxColour);
    const TargetHandle target = renderer_->CreateTarget({16, 16});
    renderer_->DestroyTarget(target);
    renderer_->Render(list, target);
    // A refused render still resets the counts, so no figures from an earlier frame linger.
    EXPECT_EQ(renderer_->LastFrame().meshDraws, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Renderer: render into an unknown target ignored"));
    // Reading a destroyed target gives an empty bitmap, which callers can test for.
    EXPECT_TRUE(renderer_->ReadPixels(target).Empty());
}

// Desktop GL runs with and without multisampling and GLES with it. A new variant needs only an
// entry here, with a name of its own.
INSTANTIATE_TEST_SUITE_P(Backends, GlRendererTest,
                         testing::Values(Backend{"core", false, 0}, Backend{"core_msaa", false, 4},
                                         Backend{"es_msaa", true, 4}),
                         BackendName);

}  // namespace
}  // namespace platform
