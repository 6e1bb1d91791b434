#include <gtest/gtest.h>

#include <memory>

#include "devtools/AnimationTest.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/debuggui/DebugGuiSystem.h"

using namespace platform;

namespace {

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
    Animator& AddPlayer(const char* name) {
        SceneObject& holder = engine().CreateObject(name);
        holder.SetTag("Player");
        return holder.CreateChild("model").AddComponent<Animator>(SevenStates());
    }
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
    Animator& untouched = other.CreateChild("model").AddComponent<Animator>(SevenStates());
    driver.Step();
    for (size_t i = 0; i < AnimationTest::BUTTONS.size(); ++i) {
        SCOPED_TRACE(AnimationTest::BUTTONS[i].label);
        ClickButton(i);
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
    driver.Click({400, 900});
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
}
