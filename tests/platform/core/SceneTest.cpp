/*
 * Runs the engine without a window and checks what a frame does to scene objects: hook order,
 * deferred destruction, references, lookups, transforms, time, scene loading and pointer input.
 * Most tests build a few objects, step the driver and compare a shared trace or per-component
 * counters with what the frames should have produced. Destroy only marks an object and the removal
 * comes at the end of a step, so many tests look both before and after stepping. Two tests create
 * hundreds of components to force the engine to pack its table, then check that lookups and hooks
 * still hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"

using namespace platform;

namespace {

// Records every hook it gets, with its own name, into a shared trace.
struct Probe : Component {
    explicit Probe(std::vector<std::string>* trace, std::string id = "p")
        : trace(trace), id(std::move(id)) {}
    void OnCreate() override { Add("create"); }
    void OnActivate() override { Add("activate"); }
    void OnStart() override { Add("start"); }
    void OnUpdate() override { Add("update"); }
    void OnLateUpdate() override { Add("late"); }
    void OnPhysicsStep() override { Add("physics"); }
    void OnDeactivate() override { Add("deactivate"); }
    void OnDestroyed() override { Add("destroyed"); }
    void Add(const std::string& what) { trace->push_back(id + ":" + what); }
    std::vector<std::string>* trace;
    std::string id;
    int wired = 0;
};

// Copies the wired value at creation. The -1 start value tells a hook that never ran from one that
// ran before wiring, which would leave 0.
struct ReadsWiring : Component {
    void OnCreate() override { seenAtCreate = wired; }
    int wired = 0;
    int seenAtCreate = -1;
};

struct Thrower : Component {
    void OnUpdate() override { throw std::runtime_error("bad frame"); }
};

struct Counter : Component {
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

// Overrides a per-frame hook only through the class between it and Component.
struct LateCounter : Counter {
    void OnLateUpdate() override { ++lates; }
    int lates = 0;
};

// Overrides no hook, so it serves as filler that takes up table slots without needing any
// per-frame call.
struct Quiet : Component {};

struct SceneFixture : ::testing::Test {
    SceneFixture() { driver.engine().CreateScene("test"); }
    Engine& engine() { return driver.engine(); }
    std::vector<std::string> trace;  // outlives the engine, whose shutdown still reports
    // Step() advances 0.1 s of unscaled time, so ten steps make one second; StepFrame takes its
    // own length instead.
    HeadlessDriver driver{0.1};
};

using Trace = std::vector<std::string>;

}  // namespace

TEST_F(SceneFixture, HooksRunInLifeOrder) {
    SceneObject& o = engine().CreateObject("o");
    o.AddComponent<Probe>(&trace);
    // On an active object the creation and activation hooks run inside AddComponent. Start waits
    // for the first frame.
    EXPECT_EQ(trace, (Trace{"p:create", "p:activate"}));
    trace.clear();
    driver.StepFrame(0.02);
    EXPECT_EQ(trace, (Trace{"p:start", "p:update", "p:late"}));
    trace.clear();
    driver.StepFrame(0.02);
    // Both frames last 0.02 s, one fixed step, yet the frame that starts the component brings it
    // no physics hook. From the next frame on, physics comes before update.
    EXPECT_EQ(trace, (Trace{"p:physics", "p:update", "p:late"}));
    trace.clear();
    o.SetActive(false);
    o.SetActive(true);
    o.Destroy();
    // Destroy adds nothing to the trace yet; the two entries come from the SetActive calls, which
    // report at once.
    EXPECT_EQ(trace, (Trace{"p:deactivate", "p:activate"}));
    trace.clear();
    driver.StepFrame(0.0);
    // The marked object still gets a full frame of updates before it is deactivated and destroyed.
    // A frame of zero length runs no fixed step, so no physics entry appears.
    EXPECT_EQ(trace, (Trace{"p:update", "p:late", "p:deactivate", "p:destroyed"}));
}

TEST_F(SceneFixture, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    SceneObject& parent = engine().CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("child");
    // The child itself was never switched off; its parent's inactive state is enough to hold back
    // even the creation hook.
    child.AddComponent<Probe>(&trace);
    driver.Step();
    EXPECT_TRUE(trace.empty());
    parent.SetActive(true);
    // No step comes between SetActive and this check, so the held-back hooks must run within the
    // call.
    EXPECT_EQ(trace, (Trace{"p:create", "p:activate"}));
}

TEST_F(SceneFixture, TemplateFieldsAreWiredBeforeTheCreationHook) {
    auto templ = MakeTemplate("Wired", [](SceneObject& root) {
        auto& c = root.AddComponent<ReadsWiring>();
        // The value is set after AddComponent has returned. If the creation hook ran inside that
        // call, as it does on a live object, it would see 0 instead of 7.
        c.wired = 7;
    });
    SceneObject& copy = engine().Instantiate(*templ);
    EXPECT_EQ(copy.GetComponent<ReadsWiring>()->seenAtCreate, 7);
    EXPECT_EQ(copy.Name(), "Wired");
}

TEST_F(SceneFixture, DestroyIsDeferredAndRefsTurnFalseAfterIt) {
    SceneObject& o = engine().CreateObject("o");
    SceneObject& child = o.CreateChild("child");
    auto& probe = child.AddComponent<Probe>(&trace);
    Ref<SceneObject> ref = o.ref();
    // Only the parent is destroyed below, so this reference shows that a child's components go
    // with it.
    Ref<Probe> probeRef(&probe);
    o.Destroy();
    EXPECT_TRUE(ref);  // still present until the end of the frame
    EXPECT_TRUE(o.IsDestroying());
    driver.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(trace.back(), "p:destroyed");
    // Using a dead reference through the arrow throws instead of reaching freed memory.
    EXPECT_THROW(probeRef->Add("x"), RefError);
    EXPECT_EQ(engine().FindFirstComponent<Probe>(), nullptr);
}

TEST_F(SceneFixture, DelayedDestroyWaitsScaledSeconds) {
    Ref<SceneObject> ref = engine().CreateObject("o").ref();
    ref->Destroy(10.0f);
    // This stops one 0.1 s step short of the 10 s delay, so the object must last through it and go
    // in the single step that follows.
    driver.StepSeconds(9.9);
    EXPECT_TRUE(ref);
    driver.Step();
    EXPECT_FALSE(ref);
}

TEST_F(SceneFixture, DeadRefOperatorArrowThrowsAndHookBoundaryLogsIt) {
    struct UsesDeadRef : Component {
        void OnUpdate() override { target->Name(); }
        // Never assigned, hence the "no object is set" wording expected in the log.
        Ref<SceneObject> target;
    };
    LogCapture log;
    auto& user = engine().CreateObject("user").AddComponent<UsesDeadRef>();
    auto& counter = engine().CreateObject("counter").AddComponent<Counter>();
    driver.Step(2);
    EXPECT_EQ(counter.updates, 2);
    // The exception ends that one call, not the component: the hook is called again on the second
    // frame and logs again.
    EXPECT_EQ(
        log.Count("Exception in UsesDeadRef.OnUpdate on user: Ref<SceneObject>: no object is set"),
        2u);
    (void)user;
}

TEST_F(SceneFixture, ThrowingHookAbandonsOnlyThatHook) {
    LogCapture log;
    engine().CreateObject("bad").AddComponent<Thrower>();
    auto& counter = engine().CreateObject("good").AddComponent<Counter>();
    driver.Step(3);
    EXPECT_EQ(counter.updates, 3);
    // The message is put together from the component type, the hook, the object's name and the
    // exception's text, so renaming any of these here breaks the match.
    EXPECT_EQ(log.Count("Exception in Thrower.OnUpdate on bad: bad frame"), 3u);
}

TEST_F(SceneFixture, FindFirstActiveComponentAndTags) {
    SceneObject& a = engine().CreateObject("a");
    a.AddComponent<Counter>();
    a.SetActive(false);
    SceneObject& b = engine().CreateObject("b");
    auto& cb = b.AddComponent<Counter>();
    SceneObject& tagged = b.CreateChild("t");
    tagged.SetTag("Player");
    // The first object made also has a Counter, but it is inactive and must be passed over.
    EXPECT_EQ(engine().FindFirstComponent<Counter>(), &cb);
    EXPECT_EQ(engine().FindWithTag("Player"), &tagged);
    // The tagged object is a child of this one, so switching off the parent hides it from the tag
    // lookup too.
    b.SetActive(false);
    EXPECT_EQ(engine().FindWithTag("Player"), nullptr);
    EXPECT_EQ(engine().FindFirstComponent<Counter>(), nullptr);
}

TEST_F(SceneFixture, LookupsFollowComponentsMadeAndDestroyedAfterTheFirstOne) {
    // The first lookup of a type indexes it; later components of it (and of its subclasses)
    // join in creation order, destroyed ones leave, and the hook passes still run each
    // component once.
    EXPECT_EQ(engine().FindFirstComponent<Counter>(), nullptr);
    SceneObject& a = engine().CreateObject("a");
    auto& ca = a.AddComponent<Counter>();
    SceneObject& b = engine().CreateObject("b");
    auto& cb = b.AddComponent<LateCounter>();
    EXPECT_EQ(engine().FindFirstComponent<Counter>(), &ca);
    // A LateCounter is also a Counter, so it appears in both lists, while the plain Counter stays
    // out of the narrower one.
    EXPECT_EQ(engine().FindAllComponents<Counter>(), (std::vector<Counter*>{&ca, &cb}));
    EXPECT_EQ(engine().FindAllComponents<LateCounter>(), (std::vector<LateCounter*>{&cb}));
    a.Destroy();
    driver.Step(1);
    EXPECT_EQ(engine().FindFirstComponent<Counter>(), &cb);
    // Enough churn to compact the engine's slots: lookups and hooks stay right.
    for (int i = 0; i < 600; ++i) {
        engine().CreateObject("c").AddComponent<Counter>();
    }
    driver.Step(1);
    for (Counter* c : engine().FindAllComponents<Counter>()) {
        if (c != &cb) {
            // Destroying while walking the list works because the objects are only marked here;
            // they leave in the next step.
            c->sceneObject().Destroy();
        }
    }
    // The component has already run for two frames, so later checks are relative to this count.
    // Updates and late updates rise together, once a frame, which lets one number serve for both:
    // 2 here, 4 after two more steps.
    const int before = cb.updates;
    driver.Step(2);
    // The survivor is compared by address, so a component must stay where it is in memory even
    // when its table slot moves.
    EXPECT_EQ(engine().FindAllComponents<Counter>(), (std::vector<Counter*>{&cb}));
    EXPECT_EQ(cb.updates, before + 2);
    EXPECT_EQ(cb.lates, before + 2);
}

TEST_F(SceneFixture, ReparentingKeepsTheWorldPose) {
    SceneObject& p = engine().CreateObject("p");
    p.transform().SetPosition({1, 0, 2});
    p.transform().SetEulerAngles({0, 90, 0});
    SceneObject& c = engine().CreateObject("c");
    c.transform().SetPosition({1, 0, 3});
    c.SetParent(&p, true);
    glm::vec3 w = c.transform().Position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.z, 3, 1e-5);
    // The child stands one unit along the parent's forward, which is world +x after the turn.
    glm::vec3 l = c.transform().LocalPosition();
    // The world offset from parent to child is (0, 0, 1). After the 90 degree turn the parent's
    // right points to world -z, so the child is one unit to its left: local x is -1 and z is 0.
    EXPECT_NEAR(l.z, 0, 1e-5);
    EXPECT_NEAR(l.x, -1, 1e-5);
    // Putting an object under its own child would close a loop in the hierarchy, so it is refused.
    EXPECT_THROW(p.SetParent(&c), std::logic_error);
}

TEST_F(SceneFixture, FindPathWalksNamesBelowTheObject) {
    SceneObject& root = engine().CreateObject("root");
    SceneObject& a = root.CreateChild("a");
    SceneObject& b = a.CreateChild("b");
    root.CreateChild("b");  // a same-named object elsewhere is not found through "a/b"
    struct Case {
        const char* path;
        SceneObject* expected;
    };
    // Empty names between slashes are skipped, so "/a//b/" reads as "a/b" and an empty path gives
    // the object itself. A path must match to its last name: "a/c" gives null, not the "a" it got
    // as far as.
    for (const Case& c : {Case{"a/b", &b}, Case{"a", &a}, Case{"", &root}, Case{"/a//b/", &b},
                          Case{"a/c", nullptr}, Case{"b/b", nullptr}, Case{"a/b/c", nullptr}}) {
        EXPECT_EQ(root.FindPath(c.path), c.expected) << c.path;
    }
}

TEST(TransformTest, EulerAnglesRoundTripAndLookAt) {
    HeadlessDriver driver;
    driver.engine().CreateScene("t");
    Transform& t = driver.engine().CreateObject("o").transform();
    // Angles come back in the range these inputs use: 350 must return as 350, not as the equal
    // turn of -10.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 45, 0), glm::vec3(0, 270, 5)}) {
        t.SetEulerAngles(e);
        glm::vec3 back = t.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(back[i], e[i], 1e-3) << i;
        }
    }
    t.SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(t.Forward().x, 1, 1e-5);  // turning right by 90 faces +x
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    EXPECT_NEAR(t.Forward().z, -1, 1e-5);
    EXPECT_NEAR(t.EulerAngles().y, 180, 1e-3);
}

TEST_F(SceneFixture, FixedStepsFollowTheAccumulatorAndCatchUpIsCapped) {
    auto& probe = engine().CreateObject("o").AddComponent<Probe>(&trace);
    (void)probe;
    driver.Step();  // start
    // Counts since the trace was last cleared, not per frame, which is why the second check below
    // expects 3 and not 1.
    auto physics = [&] { return std::count(trace.begin(), trace.end(), "p:physics"); };
    trace.clear();
    driver.StepFrame(0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(physics(), 2);
    driver.StepFrame(0.01);  // the leftover completes a third
    EXPECT_EQ(physics(), 3);
    trace.clear();
    // Five seconds would need 250 steps of 0.02 s. The frame's length is cut to the maximum first,
    // and the number of steps has its own limit.
    driver.StepFrame(5.0);  // a hitch: capped frame, capped catch-up
    EXPECT_EQ(physics(), Time::MAX_FIXED_STEPS_PER_FRAME);
    EXPECT_NEAR(driver.time().deltaTime(), driver.time().maximumDeltaTime(), 1e-6);
}

TEST_F(SceneFixture, TimeScaleStopsScaledTimeOnly) {
    driver.SetTimeScale(0.0f);
    driver.Step(10);
    EXPECT_EQ(driver.time().time(), 0.0);
    // Ten steps of 0.1 s still count in unscaled time while scaled time stands at 0.
    EXPECT_DOUBLE_EQ(driver.time().unscaledTime(), 1.0);
    driver.SetTimeScale(2.0f);
    driver.Step(10);
    // Ten more steps at double speed add 10 * 0.1 * 2 = 2.0 to a scaled time that was still 0.
    EXPECT_DOUBLE_EQ(driver.time().time(), 2.0);
}

TEST(SceneLoadTest, AsyncLoadWaitsForActivationAndPersistentObjectsSurvive) {
    std::vector<std::string> trace;
    HeadlessDriver driver;
    Engine& e = driver.engine();
    e.RegisterScene(0, "Loading", [&](Scene& s) {
        s.CreateObject("keeper").AddComponent<Probe>(&trace, "keeper");
        s.CreateObject("loading").AddComponent<Probe>(&trace, "loading");
    });
    e.RegisterScene(1, "Game",
                    [&](Scene& s) { s.CreateObject("game").AddComponent<Probe>(&trace, "game"); });
    e.LoadScene(0);
    driver.Step();
    ASSERT_EQ(e.ActiveScene().Name(), "Loading");
    // Moves the object to the persistent scene, where it is looked up after the switch.
    e.ActiveScene().FindRoot("keeper")->DontDestroyOnLoad();

    auto op = e.LoadSceneAsync(1);
    // Holds the load at 0.9: the new scene's build function must not run and the old scene stays
    // active, however many frames pass, until this is set to true.
    op->allowSceneActivation = false;
    driver.Step(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game:create"), 0);
    EXPECT_EQ(e.ActiveScene().Name(), "Loading");

    op->allowSceneActivation = true;
    driver.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(e.ActiveScene().Name(), "Game");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "loading:destroyed"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "keeper:destroyed"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game:create"), 1);
    EXPECT_NE(e.PersistentScene().FindRoot("keeper"), nullptr);

    e.ReloadActiveScene();
    driver.Step();
    // Reloading runs the build function again, so a second object is created and the first one
    // destroyed.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game:create"), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "game:destroyed"), 1);
}

TEST(InputTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    HeadlessDriver driver;
    Input& in = driver.engine().input();
    in.PointerDown({10, 20});
    // Both events arrive before a frame has run. The release is held over to the next frame, with
    // its own position, so that a quick tap is seen as pressed for one frame.
    in.PointerUp({12, 22});
    driver.Step();
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 20));
    driver.Step();
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(12, 22));
    // A second finger does not move the primary pointer.
    in.PointerDown({1, 1}, Input::Source::Touch, 1);
    // The first finger is still down, so it stays the primary pointer and its position is the one
    // reported.
    in.PointerDown({50, 50}, Input::Source::Touch, 2);
    in.PointerMove({60, 60}, Input::Source::Touch, 2);
    driver.Step();
    EXPECT_EQ(in.PointerPosition(), glm::vec2(1, 1));
}

// The frame's passes skip components whose class keeps the default hooks; the ones that do
// override a hook, also through a base class, keep getting it after the engine compacts its
// table of components.
TEST_F(SceneFixture, PerFrameHooksReachEveryOverrideAcrossCompaction) {
    std::vector<SceneObject*> quiet;
    std::vector<Ref<LateCounter>> counters;
    for (int i = 0; i < 700; ++i) {
        SceneObject& o = engine().CreateObject("o" + std::to_string(i));
        // Picks 3, 10, 17 and so on up to 696: 100 counters spread among 600 fillers, so packing
        // has gaps to close all along the table.
        if (i % 7 == 3) {
            counters.push_back(Ref<LateCounter>(&o.AddComponent<LateCounter>()));
        } else {
            o.AddComponent<Quiet>();
            quiet.push_back(&o);
        }
    }
    driver.Step();
    // Most of the table empties, so it is packed and every counter moves to a new slot.
    for (SceneObject* o : quiet) {
        o->Destroy();
    }
    driver.Step();
    for (const Ref<LateCounter>& c : counters) {
        // Clears what the two earlier frames counted, so that the final 3 covers just the frames
        // after packing. A component called twice or skipped in a frame would show up as a
        // different number.
        c->updates = 0;
        c->lates = 0;
    }
    // A component added after packing takes a slot in the packed table and must not disturb those
    // already there.
    engine().CreateObject("late").AddComponent<Quiet>();
    driver.Step(3);
    for (const Ref<LateCounter>& c : counters) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->updates, 3);
        EXPECT_EQ(c->lates, 3);
    }
}

// What holds parts found under a root may skip checking them while the root's subtree version
// stands still, so every change that can take a part away must reach the root, and changes
// elsewhere must not.
TEST_F(SceneFixture, SubtreeVersionMovesWithChangesBelowAndOnlyThose) {
    struct Case {
        const char* name;
        void (*change)(SceneObject& deep, SceneObject& mid, SceneObject& other);
        bool rootChanges;
        bool otherChanges;
    };
    // A new child leaves its root's version alone, since nothing held can go missing through it.
    // Moving a part between roots changes both versions, and making the middle object a root
    // changes just the one it left.
    const Case cases[] = {
        {"deep part destroyed", [](SceneObject& d, SceneObject&, SceneObject&) { d.Destroy(); },
         true, false},
        {"middle of the chain destroyed",
         [](SceneObject&, SceneObject& m, SceneObject&) { m.Destroy(); }, true, false},
        {"deep part moved to the other root",
         [](SceneObject& d, SceneObject&, SceneObject& o) { d.SetParent(&o, true); }, true, true},
        {"middle of the chain made a root",
         [](SceneObject&, SceneObject& m, SceneObject&) { m.SetParent(nullptr, true); }, true,
         false},
        {"a child added to the other root",
         [](SceneObject&, SceneObject&, SceneObject& o) { o.CreateChild("new"); }, false, false},
        {"the other root destroyed",
         [](SceneObject&, SceneObject&, SceneObject& o) { o.Destroy(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& root = engine().CreateObject("root");
        SceneObject& mid = root.CreateChild("mid");
        SceneObject& deep = mid.CreateChild("deep");
        SceneObject& other = engine().CreateObject("other");
        driver.Step();
        // Read after a step, so the changes made while building the hierarchy are already counted
        // and can't be taken for the effect of the case.
        const uint64_t rootBefore = root.SubtreeVersion();
        const uint64_t otherBefore = other.SubtreeVersion();
        Ref<SceneObject> otherRef = other.ref();
        c.change(deep, mid, other);
        // Destroys land at the end of the frame: the flag and the deletion each count.
        driver.Step();
        EXPECT_EQ(root.SubtreeVersion() != rootBefore, c.rootChanges);
        // One case destroys this object, and then there is no version left to read.
        if (otherRef) {
            EXPECT_EQ(other.SubtreeVersion() != otherBefore, c.otherChanges);
            other.Destroy();
        }
        root.Destroy();
        driver.Step();
    }
}
