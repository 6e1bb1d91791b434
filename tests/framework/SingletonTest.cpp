/*
 * Checks the two singleton bases, one bound to its scene and one kept across scene loads.
 * Components are added to scene objects, their creation hooks run, and I() is then expected to
 * give the registered instance, find one in the scene, or return an empty handle. Duplicates are
 * destroyed only when a frame ends, so the tests step the driver before looking at the result.
 */
#include <gtest/gtest.h>

#include "framework/PersistentSingleton.h"
#include "framework/Singleton.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"

using namespace platform;

namespace {

class AudioManager : public Corvane::Singleton<AudioManager> {};

class GameManager : public Corvane::Singleton<GameManager> {
public:
    void OnCreate() override {
        // This override hides the base hook, so the base has to be called explicitly for its part
        // to run.
        Singleton::OnCreate();
        ++creations;
    }
    int creations = 0;
};

// Reads GameManager::I() in its own creation hook, before the manager's hook has run.
class EarlyReader : public Component {
public:
    void OnCreate() override { seen = GameManager::I().Get(); }
    GameManager* seen = nullptr;
};

class Service : public Corvane::PersistentSingleton<Service>, public Corvane::ICanInit {
public:
    void Init() override {
        ++inits;
        // Init may reach I() itself without running again.
        self = I().Get();
    }
    int inits = 0;
    Service* self = nullptr;
};

struct SingletonFixture : ::testing::Test {
    // Objects are created in the active scene, so a scene must exist before a test body runs.
    SingletonFixture() { driver.engine().CreateScene("game"); }
    HeadlessDriver driver;
};

}  // namespace

TEST_F(SingletonFixture, DuplicateLogsTheClassNameAndGoesAtTheEndOfTheFrame) {
    LogCapture log;
    SceneObject& first = driver.engine().CreateObject("audio");
    auto& a = first.AddComponent<AudioManager>();
    SceneObject& second = driver.engine().CreateObject("audio2");
    second.AddComponent<AudioManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2 instances of AudioManager destroy 1"));
    // The handle turns false once the object is destroyed, which a plain reference could not show.
    Ref<SceneObject> secondRef = second.ref();
    EXPECT_TRUE(secondRef);
    driver.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AudioManager::I().Get(), &a);
}

TEST_F(SingletonFixture, ReadBeforeTheCreationHookFindsTheSceneComponent) {
    LogCapture log;
    EarlyReader* reader = nullptr;
    GameManager* gm = nullptr;
    {
        // Holds back the creation hooks until the block ends, so the manager already exists when
        // the reader's hook runs, though its own hook has not.
        Engine::ConstructionScope scope(driver.engine());
        reader = &driver.engine().CreateObject("reader").AddComponent<EarlyReader>();
        gm = &driver.engine().CreateObject("gm").AddComponent<GameManager>();
    }
    EXPECT_EQ(reader->seen, gm);
    // Being found early must neither run the hook twice nor make the manager look like its own
    // duplicate.
    EXPECT_EQ(gm->creations, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(GameManager::I().Get(), gm);
}

TEST_F(SingletonFixture, AfterASceneChangeTheNewScenesInstanceIsFound) {
    Engine& e = driver.engine();
    // The builder runs on each load, so the reload below makes a new manager.
    e.RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("gm").AddComponent<GameManager>(); });
    e.LoadScene(1);
    driver.Step();
    GameManager* first = GameManager::I().Get();
    ASSERT_NE(first, nullptr);
    e.ReloadActiveScene();
    driver.Step();
    GameManager* second = GameManager::I().Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, e.FindFirstComponent<GameManager>());
}

TEST_F(SingletonFixture, MissingInstanceIsAnEmptyHandleWhoseUseThrows) {
    EXPECT_FALSE(AudioManager::I());
    // Using the empty handle throws RefError and does not follow a null pointer.
    EXPECT_THROW(AudioManager::I()->Name(), RefError);
}

TEST_F(SingletonFixture, PersistentSingletonSearchesWarnsAndInitialisesOnce) {
    LogCapture log;
    EXPECT_FALSE(Service::I());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count("Service"), 1u);

    SceneObject& holder = driver.engine().CreateObject("holder");
    // Starts as a child on purpose, so that the move to the top level can be seen.
    SceneObject& obj = holder.CreateChild("service");
    auto& s = obj.AddComponent<Service>();
    // Adding the component is enough to run Init(); nothing has called I() from outside since.
    EXPECT_EQ(s.inits, 1);
    EXPECT_EQ(s.self, &s);
    EXPECT_EQ(obj.Parent(), nullptr);  // made a top-level object kept across loads
    EXPECT_EQ(&obj.scene(), &driver.engine().PersistentScene());
    EXPECT_EQ(Service::IRaw().Get(), &s);

    // A rejected duplicate still runs the destruction hook, which clears the flag: the next
    // I() initialises the registered instance again.
    driver.engine().CreateObject("dup").AddComponent<Service>();
    driver.Step();
    // The frame only removes the duplicate. The count rises with the I() call that follows, so the
    // order of these checks matters.
    EXPECT_EQ(s.inits, 1);
    EXPECT_EQ(Service::I().Get(), &s);
    EXPECT_EQ(s.inits, 2);
}
