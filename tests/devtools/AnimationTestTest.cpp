/*
 * Drives the animation test tool through simulated pointer input and checks the state that each
 * model's animator ends up in, then checks the layout of the tool's scene on screen. The click
 * tests share a fixture that owns a headless engine and adds tagged objects with an animated
 * child. Input takes effect only as the driver steps, so a test must step after adding models or
 * clicking and before reading a state. The layout test uses no fixture: it builds the real scene
 * and compares projected rectangles of figures, names and buttons.
 */
#include <gtest/gtest.h>

#include <memory>

#include "devtools/AnimationTest.h"
#include "looks/LookCatalog.h"
#include "looks/LooksFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/debuggui/DebugGuiSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Text3D.h"

using namespace platform;

namespace {

// Each call makes a new controller. Idle is added first and is the state the tests expect of a
// model that no click has reached.
std::shared_ptr<AnimatorController> SevenStates() {
    auto c = std::make_shared<AnimatorController>("test");
    for (const char* s : {"Idle", "Move", "Run", "Attack", "Skill", "Die", "Victory"}) {
        c->AddState(s);
    }
    return c;
}

struct AnimationTestFixture : ::testing::Test {
    AnimationTestFixture() {
        engine().CreateScene("anim");
        engine().System<DebugGuiSystem>();
        tool = &engine().CreateObject("tool").AddComponent<AnimationTest>();
    }
    Engine& engine() { return driver.engine(); }
    // The tag sits on the holder and the animator on its first child, because that is where the
    // tool is expected to look.
    Animator& AddPlayer(const char* name) {
        SceneObject& holder = engine().CreateObject(name);
        holder.SetTag("Player");
        return holder.CreateChild("model").AddComponent<Animator>(SevenStates());
    }
    // Clicks the centre of a button, computed from the tool's own constants so that the test
    // follows a changed layout. One step follows the move and one the click, giving the tool a
    // frame to handle each.
    void ClickButton(size_t index) {
        const auto& b = AnimationTest::BUTTONS[index];
        glm::vec2 centre{AnimationTest::BUTTON_X + AnimationTest::BUTTON_WIDTH / 2,
                         b.y + AnimationTest::BUTTON_HEIGHT / 2};
        driver.PointerMove(centre);
        driver.Step();
        driver.Click(centre);
        driver.Step();
    }
    HeadlessDriver driver;
    AnimationTest* tool = nullptr;
};

}  // namespace

TEST_F(AnimationTestFixture, EachButtonPlaysItsStateOnEveryMarkedModel) {
    Animator& a = AddPlayer("a");
    Animator& b = AddPlayer("b");
    // Only the first child of a marked object counts.
    SceneObject& other = engine().CreateObject("unmarked");
    // Built like the marked models except for the tag, so it shows that the tag decides.
    Animator& untouched = other.CreateChild("model").AddComponent<Animator>(SevenStates());
    driver.Step();
    for (size_t i = 0; i < AnimationTest::BUTTONS.size(); ++i) {
        SCOPED_TRACE(AnimationTest::BUTTONS[i].label);
        ClickButton(i);
        // Drops the first 11 characters of the button's state; the animator reports the bare name
        // that SevenStates added.
        std::string expected = std::string(AnimationTest::BUTTONS[i].state).substr(11);
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, expected);
        EXPECT_EQ(b.GetCurrentAnimatorStateInfo().name, expected);
        EXPECT_EQ(untouched.GetCurrentAnimatorStateInfo().name, "Idle");
    }
}

TEST_F(AnimationTestFixture, ClicksOutsideTheButtonsAndScenesWithoutPlayersDoNothing) {
    driver.Step();
    ClickButton(2);  // nobody is marked: nothing to play, nothing breaks
    Animator& a = AddPlayer("a");
    driver.Step();
    // A point away from the buttons, with a marked model present this time, so a stray hit would
    // change its state.
    driver.Click({400, 900});
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
}

// In the 540x960 view the buttons cover no look and no name, and no look covers a name.
TEST(AnimationTestScene, TheButtonsLeaveEveryLookAndNameInTheClear) {
    HeadlessDriver driver;
    driver.engine().SetScreenSize({540, 960});
    Scene& scene = driver.engine().CreateScene("animation-test");
    looks::BuildAnimationTestScene(scene);
    driver.Step();
    const Camera& camera = *Camera::Main(driver.engine());
    // Starts inside out, so the first point added sets both corners. Rectangles that only share an
    // edge do not overlap, as the comparisons are strict.
    struct Rect {
        glm::vec2 min{1e9f};
        glm::vec2 max{-1e9f};
        void Add(glm::vec2 p) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        bool Overlaps(const Rect& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    auto screen = [&camera](glm::vec3 world) {
        return glm::vec2(camera.WorldToScreenPoint(world).value());
    };
    std::vector<Rect> buttons;
    for (const AnimationTest::StateButton& b : AnimationTest::BUTTONS) {
        buttons.push_back({{AnimationTest::BUTTON_X, b.y},
                           {AnimationTest::BUTTON_X + AnimationTest::BUTTON_WIDTH,
                            b.y + AnimationTest::BUTTON_HEIGHT}});
    }
    // Each figure as the screen boxes of its parts, from their meshes' bounds.
    std::vector<std::pair<std::string, std::vector<Rect>>> figures;
    std::vector<std::pair<std::string, Rect>> names;
    for (SceneObject* holder : driver.engine().FindAllWithTag("Player")) {
        std::vector<Rect> parts;
        for (const MeshRenderer* part : holder->Child(0).GetComponentsInChildren<MeshRenderer>()) {
            const looks_test::Box3 box = looks_test::WorldBounds(*part);
            Rect r;
            // The three bits of `c` choose the corner: 5 is binary 101 and gives max x, min y, max
            // z. All eight are needed, since any of them may be outermost on screen.
            for (int c = 0; c < 8; ++c) {
                r.Add(screen({(c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                              (c & 4) ? box.max.z : box.min.z}));
            }
            parts.push_back(r);
        }
        figures.emplace_back(holder->Name(), parts);
        // A name is about 0.55 of its line height wide per letter.
        const auto* text = holder->FindChild("Label")->GetComponent<Text3D>();
        const glm::vec3 at = text->transform().Position();
        // Half the width: four letters at size 1 reach 4 * 0.55 * 0.5 = 1.1 to each side. The
        // offsets follow the camera's right and up, so two opposite corners are enough for the
        // rectangle.
        const glm::vec3 right = camera.transform().Right() * text->size * 0.55f * 0.5f *
                                static_cast<float>(text->text.size());
        const glm::vec3 up = camera.transform().Up() * text->size * 0.5f;
        Rect name;
        for (const glm::vec3& corner : {at - right - up, at + right + up}) {
            name.Add(screen(corner));
        }
        // Filled in step with `figures`, so one index serves both lists below.
        names.emplace_back(holder->Name(), name);
    }
    // Also keeps the loops below from passing on an empty scene.
    ASSERT_EQ(figures.size(), 28u);
    for (size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(figures[i].first);
        const Rect& name = names[i].second;
        EXPECT_GE(name.min.x, 0.0f);
        EXPECT_GE(name.min.y, 0.0f);
        EXPECT_LE(name.max.x, 540.0f);
        EXPECT_LE(name.max.y, 960.0f);
        for (size_t b = 0; b < buttons.size(); ++b) {
            EXPECT_FALSE(name.Overlaps(buttons[b])) << AnimationTest::BUTTONS[b].label;
            for (const Rect& part : figures[i].second) {
                EXPECT_FALSE(part.Overlaps(buttons[b])) << AnimationTest::BUTTONS[b].label;
            }
        }
        // Runs over all the other names, not just the later ones, because the test of parts
        // against names differs in each direction.
        for (size_t j = 0; j < names.size(); ++j) {
            if (j == i) {
                continue;
            }
            EXPECT_FALSE(name.Overlaps(names[j].second)) << "runs into " << names[j].first;
            for (const Rect& part : figures[i].second) {
                EXPECT_FALSE(part.Overlaps(names[j].second))
                    << "covers the name of " << names[j].first;
            }
        }
    }
}
