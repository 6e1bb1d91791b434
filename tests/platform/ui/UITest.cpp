#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/HeadlessDriver.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using platform::SceneObject;
using platform::ui::Button;
using platform::ui::Canvas;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::UISystem;

// A canvas on a 540x960 screen: two canvas units a window pixel.
struct UiFixture : ::testing::Test {
    platform::HeadlessDriver driver;
    platform::Scene* scene = nullptr;
    SceneObject* canvas = nullptr;

    void SetUp() override {
        driver.engine().SetScreenSize({540, 960});
        scene = &driver.engine().CreateScene("ui");
        canvas = &scene->CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        driver.Step();
    }

    SceneObject& Element(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 pos, glm::vec2 size) {
        SceneObject& o = parent.CreateChild(name);
        o.AddComponent<RectTransform>().Place(anchor, pos, size);
        return o;
    }

    Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 pos, int& clicks) {
        SceneObject& o = Element(parent, name, {0.5f, 0.5f}, pos, {200, 100});
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.AddListener([&clicks] { ++clicks; });
        return b;
    }

    UISystem& ui() { return driver.engine().System<UISystem>(); }
};

TEST_F(UiFixture, AnchorsPlaceElementsAndSurviveACanvasResize) {
    // Top-right corner element, 40 units in from the corner.
    SceneObject& corner = Element(*canvas, "Corner", {1, 1}, {-40, -40}, {100, 50});
    corner.GetComponent<RectTransform>()->pivot = {1, 1};
    corner.GetComponent<RectTransform>()->SetAnchoredPosition({-40, -40});
    driver.Step();
    // Canvas 1080x1920: its top-right corner is (540, 960) from the centre.
    EXPECT_FLOAT_EQ(corner.transform().Position().x, 500.0f);
    EXPECT_FLOAT_EQ(corner.transform().Position().y, 920.0f);

    // A taller phone: the canvas keeps its width and grows in height; the element stays 40
    // units in from the top-right corner.
    driver.engine().SetScreenSize({540, 1170});
    driver.Step();
    EXPECT_FLOAT_EQ(ui().CanvasSize().x, 1080.0f);
    EXPECT_FLOAT_EQ(ui().CanvasSize().y, 2340.0f);
    EXPECT_FLOAT_EQ(corner.transform().Position().y, 1130.0f);
    // A wide window keeps the height and spreads the canvas instead.
    driver.engine().SetScreenSize({960, 960});
    driver.Step();
    EXPECT_FLOAT_EQ(ui().CanvasSize().x, 1920.0f);
    EXPECT_FLOAT_EQ(ui().CanvasSize().y, 1920.0f);
    EXPECT_FLOAT_EQ(corner.transform().Position().x, 920.0f);
    EXPECT_EQ(corner.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(-40, -40));
}

TEST_F(UiFixture, OffsetMaxMovesTheTopEdgeAndKeepsTheBottom) {
    SceneObject& panel = canvas->CreateChild("Top");
    RectTransform& rt = panel.AddComponent<RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 300};
    rt.SetAnchoredPosition({0, 0});
    glm::vec2 bottom = rt.OffsetMin();
    rt.SetOffsetMax({rt.OffsetMax().x, -40});
    EXPECT_EQ(rt.OffsetMin(), bottom);
    EXPECT_FLOAT_EQ(rt.OffsetMax().y, -40.0f);
    EXPECT_FLOAT_EQ(rt.Size().y, 260.0f);
    EXPECT_FLOAT_EQ(rt.Size().x, 1080.0f);
}

TEST_F(UiFixture, AClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0;
    int b = 0;
    MakeButton(*canvas, "A", {0, 0}, a);
    MakeButton(*canvas, "B", {0, -300}, b);
    driver.Step();
    glm::vec2 centreA = ui().ScreenCentre(*canvas->FindChild("A"));
    glm::vec2 centreB = ui().ScreenCentre(*canvas->FindChild("B"));
    EXPECT_EQ(centreA, glm::vec2(270, 480));

    driver.Click(centreA);
    EXPECT_EQ(a, 1);
    // Pressed on A, released on B: neither clicks.
    driver.PointerDown(centreA);
    driver.Step();
    EXPECT_TRUE(ui().PointerCaptured());
    driver.PointerMove(centreB);
    driver.PointerUp(centreB);
    driver.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // A hidden or non-interactable button takes no click.
    canvas->FindChild("A")->GetComponent<Button>()->interactable = false;
    driver.Click(centreA);
    canvas->FindChild("B")->SetActive(false);
    driver.Click(centreB);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(ui().IsPointerOverUI(centreB));
}

TEST_F(UiFixture, TheLastSiblingTakesTheHitAndBringingToFrontChangesIt) {
    int under = 0;
    int over = 0;
    MakeButton(*canvas, "Under", {0, 0}, under);
    MakeButton(*canvas, "Over", {0, 0}, over);
    driver.Step();
    glm::vec2 centre = ui().ScreenCentre(*canvas->FindChild("Under"));
    driver.Click(centre);
    EXPECT_EQ(over, 1);
    canvas->FindChild("Under")->SetAsLastSibling();
    driver.Click(centre);
    EXPECT_EQ(under, 1);
    // Labels take no hits by default: a label over the button does not block it.
    SceneObject& label = Element(*canvas, "Label", {0.5f, 0.5f}, {0, 0}, {400, 400});
    label.AddComponent<platform::ui::Text>().text = "HI";
    driver.Click(centre);
    EXPECT_EQ(under, 2);
}

TEST_F(UiFixture, ScaledAndRotatedElementsHitWhereTheyAreDrawn) {
    int clicks = 0;
    Button& b = MakeButton(*canvas, "Spin", {0, 0}, clicks);
    // 200x100 turned a quarter: it now stands 100 wide and 200 tall.
    b.transform().SetLocalEulerAngles({0, 0, 90});
    driver.Step();
    driver.Click({270, 480 - 45});  // 90 units above the centre: inside once turned
    EXPECT_EQ(clicks, 1);
    driver.Click({270 + 45, 480});  // 90 units right: outside once turned
    EXPECT_EQ(clicks, 1);
    // A button growing in from scale 0 answers over its full rectangle at once, so a tap
    // on it as it appears is not lost...
    b.transform().SetLocalEulerAngles({0, 0, 0});
    b.transform().SetLocalScale(glm::vec3(0.0f));
    driver.Click({270 + 45, 480});  // 90 units right: inside its full rectangle
    EXPECT_EQ(clicks, 2);
    b.transform().SetLocalScale(glm::vec3(0.1f));
    driver.Click({270 - 45, 480});
    EXPECT_EQ(clicks, 3);
    driver.Click({270 + 55, 480});  // 110 units right: past its full rectangle
    EXPECT_EQ(clicks, 3);
    // ...but a popup before it grows in (a parent at scale 0) takes no hit at all.
    int inside = 0;
    SceneObject& popup = Element(*canvas, "Popup", {0.5f, 0.5f}, {0, 300}, {400, 400});
    MakeButton(popup, "Inner", {0, 0}, inside);
    popup.transform().SetLocalScale(glm::vec3(0.0f));
    driver.Step();
    driver.Click(ui().ScreenCentre(*popup.FindChild("Inner")));
    EXPECT_EQ(inside, 0);
}

TEST_F(UiFixture, AButtonsOverlaysShowOnlyWithItAndShrinkWithItsPress) {
    int clicks = 0;
    Button& b = MakeButton(*canvas, "mainButton", {0, 0}, clicks);
    SceneObject& price = Element(*canvas, "costText", {0.5f, 0.5f}, {0, -40}, {100, 40});
    price.AddComponent<platform::ui::Text>().text = "200";
    b.overlays.push_back(price.ref());
    driver.Step();
    EXPECT_EQ(ui().FindElement("Canvas/costText"), &price);
    // Held down, the button and its price shrink about the button's centre.
    driver.PointerDown(ui().ScreenCentre(b.sceneObject()));
    driver.Step(10);
    glm::vec2 centre = ui().ScreenCentre(price);
    EXPECT_LT(centre.y, 480.0f + 20.0f - 0.5f) << "drawn nearer the button's centre";
    driver.PointerUp(ui().ScreenCentre(b.sceneObject()));
    driver.Step(10);
    EXPECT_NEAR(ui().ScreenCentre(price).y, 500.0f, 0.5f);
    b.sceneObject().SetActive(false);
    EXPECT_EQ(ui().FindElement("Canvas/costText"), nullptr);
}

TEST_F(UiFixture, DumpNamesEveryElementWithItsPathRectTextAndState) {
    SceneObject& bot = Element(*canvas, "bot", {0.5f, 0}, {0, 150}, {1080, 300});
    int clicks = 0;
    Button& main = MakeButton(bot, "mainButton", {0, 0}, clicks);
    main.interactable = false;
    SceneObject& cost = Element(main.sceneObject(), "costText", {0.5f, 0.5f}, {0, 0}, {100, 40});
    cost.AddComponent<platform::ui::Text>().text = "FREE";
    cost.SetActive(false);
    driver.Step();
    nlohmann::json dump = ui().DumpTree();
    const nlohmann::json* found = nullptr;
    for (const auto& e : dump) {
        if (e["path"] == "Canvas/bot/mainButton/costText") {
            found = &e;
        }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ((*found)["text"], "FREE");
    EXPECT_EQ((*found)["active"], false);
    // Canvas units, top-left origin: the bottom panel's centre is 150 above the bottom edge.
    EXPECT_EQ((*found)["rect"], nlohmann::json({490.0, 1750.0, 100.0, 40.0}));
    EXPECT_EQ(ui().FindElement("bot/mainButton"), &main.sceneObject());
    // Inactive elements and partial names are not found.
    EXPECT_EQ(ui().FindElement("costText"), nullptr);
    EXPECT_EQ(ui().FindElement("Button"), nullptr);
}

TEST_F(UiFixture, DrawingFollowsSiblingOrderAndSkipsWhatCannotBeSeen) {
    SceneObject& a = Element(*canvas, "A", {0.5f, 0.5f}, {0, 0}, {100, 100});
    a.AddComponent<Image>().color = {1, 0, 0, 1};
    SceneObject& b = Element(*canvas, "B", {0.5f, 0.5f}, {0, 0}, {100, 100});
    b.AddComponent<Image>().color = {0, 1, 0, 1};
    SceneObject& clear = Element(*canvas, "Clear", {0.5f, 0.5f}, {0, 0}, {100, 100});
    clear.AddComponent<Image>().color = {0, 0, 1, 0};
    SceneObject& shrunk = Element(*canvas, "Shrunk", {0.5f, 0.5f}, {0, 0}, {100, 100});
    shrunk.AddComponent<Image>();
    shrunk.transform().SetLocalScale(glm::vec3(0.0f));
    a.SetAsLastSibling();
    driver.Step();
    platform::RenderList list;
    ui().DrawInto(list);
    ASSERT_EQ(list.screenItems.size(), 2u);
    EXPECT_EQ(list.screenItems[0].colour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(list.screenItems[1].colour, glm::vec4(1, 0, 0, 1));
    // Centred 100x100 on a 1080x1920 canvas, top-left origin.
    EXPECT_EQ(list.screenItems[1].rect, glm::vec4(490, 910, 100, 100));
    a.SetActive(false);
    list.Clear();
    ui().DrawInto(list);
    EXPECT_EQ(list.screenItems.size(), 1u);
}

}  // namespace

// What a picture for an element must hold: its larger side in drawn pixels, on every screen
// and density, scaled up with its parents but not down while it grows in.
TEST_F(UiFixture, DrawnPixelsAreTheElementsLargerSideOnTheScreenInUse) {
    SceneObject& panel = Element(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 900});
    SceneObject& icon = Element(panel, "Icon", {0.5f, 0.5f}, {0, 0}, {600, 400});
    struct Case {
        const char* what;
        glm::ivec2 screen;
        float pixelsPerPoint;
        float panelScale;
        float iconScale;
        float pixels;
    };
    const Case cases[] = {
        {"540 wide: half a unit a pixel", {540, 960}, 1.0f, 1.0f, 1.0f, 300.0f},
        {"1080 wide", {1080, 1920}, 1.0f, 1.0f, 1.0f, 600.0f},
        {"a phone page at three pixels a point", {390, 844}, 3.0f, 1.0f, 1.0f, 650.0f},
        {"growing in from nothing: its full size", {540, 960}, 1.0f, 1.0f, 0.0f, 300.0f},
        {"scaled up with its panel", {540, 960}, 1.0f, 1.5f, 1.0f, 450.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.engine().SetScreenSize(c.screen);
        driver.engine().SetPixelsPerPoint(c.pixelsPerPoint);
        panel.transform().SetLocalScale(glm::vec3(c.panelScale));
        icon.transform().SetLocalScale(glm::vec3(c.iconScale));
        driver.Step();
        EXPECT_NEAR(ui().DrawnPixels(icon), c.pixels, 0.01f);
    }
    EXPECT_EQ(ui().DrawnPixels(scene->CreateObject("NoRect")), 0.0f);
}
