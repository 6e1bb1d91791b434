// The slide-in popup base: out of its button on opening, back into it on closing.
#include <gtest/gtest.h>

#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/HideToButtonPopup.h"

namespace {

// Counts the calls of its own override, which shows whether the base closes through the virtual
// method or goes past it.
class TestPopup : public HideToButtonPopup<TestPopup> {
public:
    int ownCloses = 0;
    void Hide() override {
        // The base starts the closing animation, so an override that left this call out would keep
        // the panel open.
        HideToButtonPopup<TestPopup>::Hide();
        ++ownCloses;
    }
};

class HideToButtonPopupTest : public ::testing::Test {
protected:
    HideToButtonPopupTest() {
        engine().CreateScene("ui");
        engine().CreateObject("Audio").AddComponent<AudioManager>().UseLibraryClips();
        platform::SceneObject& canvas = engine().CreateObject("Canvas");
        canvas.AddComponent<platform::ui::Canvas>();
        platform::SceneObject& button = Element(canvas, "button", {300, -700});
        button.AddComponent<platform::ui::Image>();
        platform::SceneObject& popupObject = Element(canvas, "Popup", {0, 0});
        popup = &popupObject.AddComponent<TestPopup>();
        platform::SceneObject& backdrop = Element(popupObject, "background", {0, 0});
        auto& image = backdrop.AddComponent<platform::ui::Image>();
        // Starts fully transparent; opening fades it to 0.9 and closing brings it back to 0.
        image.color = {0, 0, 0, 0};
        platform::SceneObject& panel = Element(popupObject, "root", {0, 100});
        // The button, the panel and the backdrop have to be set before the first opening, which
        // reads the positions of the first two and fades the third.
        popup->startButton =
            platform::Ref<platform::ui::Button>(&button.AddComponent<platform::ui::Button>());
        popup->root = panel.ref();
        popup->background = platform::Ref<platform::ui::Image>(&image);
        panel.SetActive(false);
        backdrop.SetActive(false);
    }
    platform::Engine& engine() { return driver.engine(); }
    static platform::SceneObject& Element(platform::SceneObject& parent, const char* name,
                                          glm::vec2 at) {
        platform::SceneObject& o = parent.CreateChild(name);
        o.AddComponent<platform::ui::RectTransform>().Place({0.5f, 0.5f}, at, {200, 200});
        return o;
    }
    glm::vec3 PanelPosition() const { return popup->root->transform().Position(); }
    float PanelScale() const { return popup->root->transform().LocalScale().x; }

    platform::HeadlessDriver driver{1.0 / 60.0};
    // Points at a component held by the engine's scene, so it is good only while the driver lives.
    TestPopup* popup = nullptr;
};

TEST_F(HideToButtonPopupTest, OpensOutOfTheButtonAndGoesBackIntoIt) {
    // Both places are read before the first opening, because showing the popup moves the panel
    // onto the button.
    const glm::vec3 laidOut = popup->root->transform().Position();
    const glm::vec3 button = popup->startButton->transform().Position();
    // The second round starts with the panel left on the button at scale 0. Taking the start
    // position again from there would make the panel open in the wrong place.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        popup->Show();
        ASSERT_TRUE(popup->startPos);
        EXPECT_EQ(*popup->startPos, laidOut) << "taken once, from the layout";
        EXPECT_TRUE(popup->root->ActiveSelf());
        EXPECT_TRUE(popup->background->sceneObject().ActiveSelf());
        // No frame has run yet, so showing itself must put the panel here; otherwise it would
        // flash at its laid-out place.
        EXPECT_LT(glm::distance(PanelPosition(), button), 1e-3f);
        EXPECT_EQ(PanelScale(), 0.0f);
        driver.Step();
        // Button and panel lie 300 units apart across and 800 down, so even one frame carries the
        // panel well past 1.
        EXPECT_GT(glm::distance(PanelPosition(), button), 1.0f) << "on its way";
        driver.StepSeconds(0.3);
        EXPECT_LT(glm::distance(PanelPosition(), laidOut), 1e-3f);
        EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
        EXPECT_FLOAT_EQ(popup->background->Alpha(), 0.9f);

        popup->CloseClick();
        EXPECT_EQ(popup->ownCloses, round + 1) << "through the popup's own Hide";
        // The panel must stay active while it shrinks: it is still there after 0.15 s and gone by
        // 0.35 s.
        driver.StepSeconds(0.15);
        EXPECT_TRUE(popup->root->ActiveSelf());
        driver.StepSeconds(0.2);
        EXPECT_FALSE(popup->root->ActiveSelf());
        EXPECT_FALSE(popup->background->sceneObject().ActiveSelf());
        EXPECT_LT(glm::distance(PanelPosition(), button), 1e-3f);
        EXPECT_FLOAT_EQ(popup->background->Alpha(), 0.0f);
    }
}

}  // namespace
