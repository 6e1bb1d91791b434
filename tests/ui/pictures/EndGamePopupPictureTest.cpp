// The end-of-level popup over the real game scene, drawn by the GL renderer off-screen: the
// unit figure reaches the popup's raw image through its camera's picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/GameSceneFixture.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UISystem.h"
#include "support/HiddenGameWindow.h"
#include "support/Records.h"
#include "ui/EndGamePopup.h"
#include "ui/Hero3DOnUI.h"

namespace {

class EndGamePopupPictureTest : public GameSceneFixture, protected HiddenGameWindow {
protected:
    // Bases are destroyed in reverse order, HiddenGameWindow before GameSceneFixture. The graphics
    // system lets go of the renderer here, while both still stand, so it holds no pointer to a
    // destroyed one.
    ~EndGamePopupPictureTest() override {
        engine().System<platform::GraphicsSystem>().SetRenderer(nullptr);
    }

    // Starts a scene with a strong army, ends the level and waits until the popup is in.
    void OpenPopup(bool win, double secondsAfterOpening) {
        engine().System<platform::GraphicsSystem>().SetRenderer(renderer.get());
        Start(testsupport::Saved(6, 5000,
                                 {testsupport::Unit(MonsterType::Melee, 5, 0, 1),
                                  testsupport::Unit(MonsterType::Ranged, 5, 1, 0)}));
        game().StartFight();
        KillAll(win);
        StepSeconds(2.6);
        ASSERT_TRUE(EndGamePopup::I()->IsShown());
        StepSeconds(secondsAfterOpening);
    }

    platform::Bitmap Shot(const std::string& name) {
        platform::Bitmap image = renderer->ReadPixels();
        std::filesystem::path dir = std::filesystem::path(MA_BINARY_DIR) / "pictures";
        std::filesystem::create_directories(dir);
        image.WritePng((dir / name).string());
        return image;
    }
};

TEST_F(EndGamePopupPictureTest, TheWinShowsTheFigureInItsPictureOverTheBattlefield) {
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
    ASSERT_NE(renderer, nullptr);
    OpenPopup(true, 5.0);
    platform::Camera& camera = *Hero3DOnUI::I()->heroCamera;
    platform::TargetHandle target = camera.TargetTexture();
    ASSERT_TRUE(target);
    EXPECT_EQ(EndGamePopup::I()->heroIcon->texture, target);
    // Drawn while the popup shows it.
    EXPECT_EQ(engine().System<platform::GraphicsSystem>().OffScreenRenders(), 1);

    // Drawn at the pixels the popup's image covers on this 540-wide screen, in steps of 32,
    // not at the largest picture's 512.
    platform::Bitmap figure = renderer->ReadPixels(target);
    const float shown = engine().System<platform::ui::UISystem>().DrawnPixels(
        EndGamePopup::I()->heroIcon->sceneObject());
    EXPECT_GE(static_cast<float>(figure.Width()), shown);
    EXPECT_LT(static_cast<float>(figure.Width()), shown + 32.0f);
    ASSERT_LT(figure.Width(), Hero3DOnUI::MAX_PICTURE_PIXELS);
    ASSERT_EQ(figure.Height(), figure.Width());
    EXPECT_EQ(figure.Pixel(2, 2).a, 0) << "transparent around the figure";
    int covered = 0;
    for (int y = 0; y < figure.Height(); y += 8) {
        for (int x = 0; x < figure.Width(); x += 8) {
            covered += figure.Pixel(x, y).a > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 200) << "the figure fills a good part of its picture";

    platform::Bitmap screen = Shot("endgame_win.png");
    ASSERT_EQ(screen.Width(), 540);
    // The figure's middle, on screen where the raw image stands.
    glm::vec2 centre = engine().System<platform::ui::UISystem>().ScreenCentre(
        EndGamePopup::I()->heroIcon->sceneObject());
    EXPECT_GT(centre.y, 200.0f);
    EXPECT_LT(centre.y, 480.0f);

    EndGamePopup::I()->OnNoThanksClick();
    driver->Step(2);
    EXPECT_EQ(engine().System<platform::GraphicsSystem>().OffScreenRenders(), 0)
        << "nobody looks at the figure once the popup is closed";
    Shot("endgame_closed.png");
}

TEST_F(EndGamePopupPictureTest, TheLossShowsTheDefeatBanner) {
    ASSERT_NE(renderer, nullptr);
    OpenPopup(false, 1.2);
    Shot("endgame_lose_entry.png");
    StepSeconds(4.0);
    EXPECT_FALSE(EndGamePopup::I()->winBanner->ActiveSelf());
    Shot("endgame_lose.png");
}

}  // namespace
