// Unit portraits photographed by the GL renderer off-screen, and the HUD button that shows one.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameSceneFixture.h"
#include "content/ui/UnitPortraits.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/RawImage.h"
#include "support/HiddenGameWindow.h"
#include "support/Records.h"
#include "ui/UIManager.h"

namespace {

// Checks that unit portraits are rendered into GL targets on request, cached per unit type and
// level, released when no longer shown, and handed to the HUD. The scene tests give the graphics
// system the window's renderer before Start(), ask the portraits component for a picture, then
// read the target's pixels back through the same renderer. They compare target handles to prove
// reuse and bitmap data to prove equal images. One plain test needs no scene and checks only how a
// requested size becomes a picture side.
class UnitPortraitsTest : public GameSceneFixture, protected HiddenGameWindow {
protected:
    ~UnitPortraitsTest() override {
        // The scene goes while the renderer is still set, and the graphics system drops its raw
        // pointer before the base classes are destroyed. The engine must outlive TearDownScene(),
        // because the next line still uses it.
        TearDownScene();
        engine().System<platform::GraphicsSystem>().SetRenderer(nullptr);
    }

    content::ui::UnitPortraits& portraits() {
        // The lookup is dereferenced directly, so call this only after Start() has built the
        // scene.
        return *engine().FindFirstComponent<content::ui::UnitPortraits>();
    }
};

// Share of the sampled pixels that are nearly opaque.
double Covered(const platform::Bitmap& picture) {
    int covered = 0;
    int samples = 0;
    // Every fourth pixel in both directions is enough for a share: a 64 by 64 picture gives 16 *
    // 16 = 256 samples.
    for (int y = 0; y < picture.Height(); y += 4) {
        for (int x = 0; x < picture.Width(); x += 4) {
            covered += picture.Pixel(x, y).a > 200 ? 1 : 0;
            ++samples;
        }
    }
    // The cast comes before the division, which would otherwise truncate to 0 or 1. The picture
    // must not be empty, or there are no samples to divide by.
    return static_cast<double>(covered) / samples;
}

TEST_F(UnitPortraitsTest, EachLookIsPhotographedOnceOnACutOutBackground) {
    ASSERT_NE(renderer, nullptr);
    engine().System<platform::GraphicsSystem>().SetRenderer(renderer.get());
    Start();
    EXPECT_EQ(portraits().PicturesMade(), 0) << "nothing is photographed before it is asked for";

    std::filesystem::path dir = std::filesystem::path(MA_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(dir);
    for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
        for (int level : {0, 13}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(type)) + " level " +
                         std::to_string(level));
            platform::TargetHandle first = portraits().Get(type, level);
            ASSERT_TRUE(first);
            platform::Bitmap picture = renderer->ReadPixels(first);
            ASSERT_EQ(picture.Width(), content::ui::UnitPortraits::PICTURE_SIZE.x);
            picture.WritePng((dir / ("portrait_" + std::to_string(static_cast<int>(type)) + "_" +
                                     std::to_string(level) + ".png"))
                                 .string());
            EXPECT_EQ(picture.Pixel(1, 1).a, 0) << "transparent around the figure";
            EXPECT_EQ(picture.Pixel(picture.Width() - 2, 1).a, 0);
            double covered = Covered(picture);
            EXPECT_GT(covered, 0.12) << "the figure fills a good part of its picture";
            EXPECT_LT(covered, 0.8) << "the whole figure, not a close-up of its middle";

            EXPECT_EQ(portraits().Get(type, level), first) << "reused, not photographed again";
        }
    }
    // Two types at two levels make four pictures, although Get ran eight times.
    EXPECT_EQ(portraits().PicturesMade(), 4);
    EXPECT_FALSE(portraits().Get(MonsterType::Melee, 14)) << "no look above the last level";
}

TEST_F(UnitPortraitsTest, TheBuyMaxButtonShowsThePortraitOfTheLevelItOffers) {
    ASSERT_NE(renderer, nullptr);
    engine().System<platform::GraphicsSystem>().SetRenderer(renderer.get());
    Start(testsupport::Saved(9, 100000, {testsupport::Unit(MonsterType::Melee, 0)}));
    driver->Step(2);
    // The expected level comes from the same rule and saved data as the HUD, so the test does not
    // fix a number that price changes would break.
    int offered = UIManager::BuyMaxLevel(*UserData::Cache(), MonsterType::Melee, 14);
    ASSERT_GE(offered, UIManager::AUTO_BUY_MIN_LEVEL);
    const SpawnGroupUI& group = UIManager::I()->spawnGroupUIs[0];
    ASSERT_TRUE(group.buyMaxAvatar);
    EXPECT_TRUE(group.buyMaxAvatar->texture);
    // Equal handles mean the button holds the very picture the cache gives out, not just a similar
    // one.
    EXPECT_EQ(group.buyMaxAvatar->texture, portraits().Get(MonsterType::Melee, offered));
}

TEST(UnitPortraitSides, ThePhotographIsHalvedWhileTheHalfStillCoversTheImage) {
    struct Case {
        float pixels;
        int side;
    };
    // Sides are powers of two from 32 to 256, rounded up: 33 needs 64 because half of that, 32,
    // would no longer cover it. Asks below 32 stay at 32, and 900 is capped at 256.
    for (Case c :
         {Case{0.0f, 32}, Case{31.5f, 32}, Case{32.0f, 32}, Case{33.0f, 64}, Case{64.0f, 64},
          Case{100.0f, 128}, Case{128.5f, 256}, Case{256.0f, 256}, Case{900.0f, 256}}) {
        EXPECT_EQ(content::ui::UnitPortraits::SideFor(c.pixels), c.side) << c.pixels;
    }
}

// A smaller picture is the full one's mipmap level, so on screen at its size or below it draws
// the very pixels the full one did; one let go is photographed again, pixel for pixel the same.
TEST_F(UnitPortraitsTest, ASmallerPictureDrawsAsTheFullOneAndOneLetGoComesBackTheSame) {
    ASSERT_NE(renderer, nullptr);
    engine().System<platform::GraphicsSystem>().SetRenderer(renderer.get());
    Start();
    // The picture drawn as a UI image `pixels` wide on a transparent target of that size.
    auto shown = [this](platform::TargetHandle picture, int pixels) {
        platform::RenderList list;
        list.canvasSize = glm::vec2(static_cast<float>(pixels));
        // A transparent background keeps the picture's alpha in the result, so the later
        // comparison covers the cut-out edges too.
        list.clearColour = glm::vec4(0.0f);
        const float side = static_cast<float>(pixels);
        list.AddScreenQuad({0.0f, 0.0f, side, side}, glm::vec4(1.0f)).texture = picture;
        platform::TargetHandle target = renderer->CreateTarget({pixels, pixels});
        renderer->Render(list, target);
        // The pixels must be read before the target is destroyed.
        platform::Bitmap image = renderer->ReadPixels(target);
        renderer->DestroyTarget(target);
        return image;
    };
    const std::array<int, 3> sizes{64, 50, 33};
    platform::TargetHandle full = portraits().Get(MonsterType::Ranged, 4);
    ASSERT_TRUE(full);
    std::vector<platform::Bitmap> fullShown;
    for (int pixels : sizes) {
        // Drawn now, because the full picture's texture is gone after the wait below.
        fullShown.push_back(shown(full, pixels));
    }
    StepSeconds(content::ui::UnitPortraits::RELEASE_SECONDS + 0.1);
    // The count falls on release, so it tells how many pictures are held, not how many were ever
    // taken.
    EXPECT_EQ(portraits().PicturesMade(), 0) << "nothing shows it";
    EXPECT_EQ(renderer->TargetSize(full), glm::ivec2(0)) << "its texture is released";

    // An ask of 60 pixels rounds up to a side of 64, the largest of the sizes compared.
    platform::TargetHandle small = portraits().Get(MonsterType::Ranged, 4, 60.0f);
    ASSERT_TRUE(small);
    EXPECT_EQ(renderer->TargetSize(small), glm::ivec2(64));
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(std::to_string(sizes[i]) + " pixels");
        const platform::Bitmap smallShown = shown(small, sizes[i]);
        EXPECT_EQ(smallShown.Data(), fullShown[i].Data()) << "the same pixels as the full one";
        EXPECT_GT(Covered(smallShown), 0.1);
    }
    const platform::Bitmap smallPicture = renderer->ReadPixels(small);
    // 40 also rounds up to 64, since 32 would not cover it.
    EXPECT_EQ(portraits().Get(MonsterType::Ranged, 4, 40.0f), small) << "a smaller ask reuses it";

    StepSeconds(content::ui::UnitPortraits::RELEASE_SECONDS + 0.1);
    EXPECT_EQ(portraits().PicturesMade(), 0);
    platform::TargetHandle again = portraits().Get(MonsterType::Ranged, 4, 60.0f);
    ASSERT_TRUE(again);
    EXPECT_NE(again, small);
    EXPECT_EQ(renderer->ReadPixels(again).Data(), smallPicture.Data())
        << "photographed again, the same";

    platform::TargetHandle larger = portraits().Get(MonsterType::Ranged, 4, 200.0f);
    EXPECT_EQ(renderer->TargetSize(larger), glm::ivec2(256)) << "a larger ask photographs anew";
    // 60 alone would need only 64, but the 256 picture already held is returned instead of a
    // second one.
    EXPECT_EQ(portraits().Get(MonsterType::Ranged, 4, 60.0f), larger) << "the largest serves all";
}

}  // namespace
