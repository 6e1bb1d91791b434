/*
 * Drives trigger overlaps, raycasts and collider shapes through a headless engine and checks what
 * comes back. Objects made with the fixture's helper carry a Recorder, which appends a line to one
 * shared trace for each enter it hears. Stepping the driver runs the physics that fills the trace,
 * so a test arranges colliders, steps, and compares. Order inside the trace is often part of the
 * check. Changes such as moving or disabling a collider are made between steps, or from inside the
 * hook through the Recorder's switches.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

using Trace = std::vector<std::string>;

// Writes "receiver<-other" for each enter it hears, and can act on it.
struct Recorder : Component {
    // An empty id means the object's name is looked up when the hook runs; an explicit id tells
    // several recorders on one object apart.
    explicit Recorder(Trace* trace, std::string id = "") : trace(trace), id(std::move(id)) {}
    void OnTriggerEnter(Collider& other) override {
        std::string self = id.empty() ? sceneObject().Name() : id;
        // The entry is written before any of the actions below, so a recorder that destroys its
        // object or throws still leaves its own hit in the trace.
        trace->push_back(self + "<-" + other.sceneObject().Name());
        if (destroySelf) {
            sceneObject().Destroy();
        }
        if (disableCollider != nullptr) {
            disableCollider->SetEnabled(false);
        }
        if (throwing) {
            throw std::runtime_error("bad hit");
        }
    }
    Trace* trace;
    std::string id;
    bool destroySelf = false;
    bool throwing = false;
    Collider* disableCollider = nullptr;
};

// Moves its object by `velocity` at each fixed step.
struct Mover : Component {
    // The velocity is applied without a time factor, so it counts units per fixed step and not per
    // second.
    void OnPhysicsStep() override { transform().Translate(velocity); }
    glm::vec3 velocity{0.0f};
};

struct TriggerFixture : ::testing::Test {
    TriggerFixture() { driver.engine().CreateScene("test"); }
    Engine& engine() { return driver.engine(); }

    // The default sphere has radius 0.5: the raycast test hits one centred at z = 3 at distance
    // 2.5. Two default spheres therefore overlap when their centres are less than 1 apart, which
    // the 0.5 and 0.9 offsets in the tests rely on.
    template <class C = SphereCollider>
    C& Add(const std::string& name, glm::vec3 position, bool trigger) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(position);
        C& c = o.AddComponent<C>();
        c.isTrigger = trigger;
        o.AddComponent<Recorder>(&trace);
        return c;
    }

    // Declared before the driver, so it is destroyed after it: the recorders in the driver's scene
    // hold a raw pointer to this vector.
    Trace trace;
    HeadlessDriver driver{0.02};  // one fixed step per frame
};

}  // namespace

TEST_F(TriggerFixture, EnterReachesBothSidesOnceAndAgainAfterSeparating) {
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    Add<BoxCollider>("unit", {0.8f, 0, 0}, false);
    driver.Step();
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet"}));
    driver.Step(3);
    EXPECT_EQ(trace.size(), 2u) << "no repeat while the pair overlaps";
    EXPECT_EQ(engine().System<PhysicsSystem>().OverlapCount(), 1u);

    // A step has to run while the two are apart, as that is when the pair is dropped. The return
    // to the origin then counts as a new contact and adds two more entries.
    bullet.transform().SetPosition({5, 0, 0});
    driver.Step();
    bullet.transform().SetPosition({0, 0, 0});
    driver.Step();
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet", "bullet<-unit", "unit<-bullet"}));
}

TEST_F(TriggerFixture, EveryActiveEnabledComponentOfTheObjectHearsIt) {
    Add("bullet", {0, 0, 0}, true);
    SceneObject& unit = Add("unit", {0.5f, 0, 0}, false).sceneObject();
    unit.AddComponent<Recorder>(&trace, "second");
    unit.AddComponent<Recorder>(&trace, "off").SetEnabled(false);
    driver.Step();
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet", "second<-bullet"}));
}

TEST_F(TriggerFixture, OnlyPairsWithATriggerReport) {
    // Two events mean one per side. A pair of two triggers also gives 2, not 4, so the pair is
    // reported once however many of its colliders are triggers.
    struct Case {
        bool first;
        bool second;
        size_t events;
    };
    for (Case c :
         {Case{true, false, 2}, Case{false, true, 2}, Case{true, true, 2}, Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.second);
        trace.clear();
        SphereCollider& a = Add("a", {0, 0, 0}, c.first);
        SphereCollider& b = Add<SphereCollider>("b", {0.9f, 0, 0}, c.second);
        driver.Step();
        EXPECT_EQ(trace.size(), c.events);
        // Destroyed objects stay until the frame ends, so the extra step removes them before the
        // next case puts new colliders in the same place.
        a.sceneObject().Destroy();
        b.sceneObject().Destroy();
        driver.Step();
    }
}

TEST_F(TriggerFixture, DisabledOrInactiveTriggerIsForgottenAndReportsAgainWhenBack) {
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    Add("unit", {0.5f, 0, 0}, false);
    bullet.SetEnabled(false);
    driver.Step(2);
    EXPECT_TRUE(trace.empty());

    bullet.SetEnabled(true);
    driver.Step();
    EXPECT_EQ(trace.size(), 2u);
    // Off and on between two steps: the pair was forgotten, so it is new again.
    bullet.SetEnabled(false);
    bullet.SetEnabled(true);
    driver.Step();
    EXPECT_EQ(trace.size(), 4u);

    // Going inactive adds no entry; the count stays at 4 until the object is active again and the
    // pair is met anew.
    bullet.sceneObject().SetActive(false);
    driver.Step();
    EXPECT_EQ(trace.size(), 4u);
    bullet.sceneObject().SetActive(true);
    driver.Step();
    EXPECT_EQ(trace.size(), 6u);
}

TEST_F(TriggerFixture, FastMoverIsSeenAtTheStepItOverlaps) {
    // 1 unit per step against a target 0.8 across: it overlaps at exactly one step.
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    // The radii add up to 0.4, so contact lasts from x = 4.8 to 5.6. The bullet stands on whole
    // numbers, and of those only 5 lies in that span.
    bullet.radius = 0.1f;
    bullet.sceneObject().AddComponent<Mover>().velocity = {1, 0, 0};
    Add("unit", {5.2f, 0, 0}, false).radius = 0.3f;
    for (int i = 0; i < 10; ++i) {
        driver.Step();
    }
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet"}));
}

TEST_F(TriggerFixture, DestroyingInsideTheHookIsSafeAndEndsTheReports) {
    // Two units overlap the bullet at the same step; the bullet goes on its first hit.
    Add("unit1", {0.5f, 0, 0}, false);
    Add("unit2", {-0.5f, 0, 0}, false);
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    // The Ref can be asked after the step whether the object still exists; the plain reference to
    // the collider must not be used by then.
    Ref<SceneObject> bulletObject = bullet.sceneObject().ref();
    bullet.GetComponent<Recorder>()->destroySelf = true;
    // This recorder sits behind the one that destroys the object. It would be next to hear the
    // hit, and its absence from the trace shows that delivery to the object stops at once.
    bullet.sceneObject().AddComponent<Recorder>(&trace, "after");
    driver.Step();
    // The unit it hit still hears of the contact; nothing else is reported to or about it.
    EXPECT_EQ(trace, (Trace{"unit1<-bullet", "bullet<-unit1"}));
    EXPECT_FALSE(bulletObject);
    driver.Step(2);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(engine().System<PhysicsSystem>().ColliderCount(), 2u);
}

TEST_F(TriggerFixture, DisablingAColliderInsideTheHookStopsItsReports) {
    Add("unit1", {0.5f, 0, 0}, false);
    Add("unit2", {-0.5f, 0, 0}, false);
    SphereCollider& hand = Add("hand", {0, 0, 0}, true);
    hand.GetComponent<Recorder>()->disableCollider = &hand;
    driver.Step();
    EXPECT_EQ(trace, (Trace{"unit1<-hand", "hand<-unit1"}));
    // The recorder still holds its order to disable the hand, so the first new hit switches it off
    // again. That gives two more entries, 4 in total, and not four more for both units.
    hand.SetEnabled(true);
    driver.Step();
    EXPECT_EQ(trace.size(), 4u) << "enabled again while overlapping, it reports anew";
}

TEST_F(TriggerFixture, ThrowingHookIsLoggedAndTheOthersStillHear) {
    LogCapture log;
    // Keeps the expected error off the console. The switch is static and outlives this test, so it
    // is turned back on after the step.
    Log::SetStderrEnabled(false);
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    bullet.GetComponent<Recorder>()->throwing = true;
    bullet.sceneObject().AddComponent<Recorder>(&trace, "next");
    Add("unit", {0.5f, 0, 0}, false);
    driver.Step();
    Log::SetStderrEnabled(true);
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "next<-unit", "unit<-bullet"}));
    EXPECT_EQ(log.Count("Recorder.OnTriggerEnter on bullet: bad hit"), 1u);
}

TEST_F(TriggerFixture, CollidersOfOneObjectOrOptionallyOneHierarchyNeverMeet) {
    struct Case {
        bool withinHierarchy;
        size_t events;
    };
    // The hand's sphere meets the unit's capsule and the unit's sphere: two pairs with two sides
    // each make 4. If the unit's own two colliders also met, the count would be 6.
    for (Case c : {Case{false, 4}, Case{true, 0}}) {
        SCOPED_TRACE(c.withinHierarchy);
        trace.clear();
        engine().System<PhysicsSystem>().SetIgnoreWithinHierarchy(c.withinHierarchy);
        SceneObject& unit = engine().CreateObject("unit");
        unit.AddComponent<Recorder>(&trace);
        unit.AddComponent<CapsuleCollider>();
        unit.AddComponent<SphereCollider>().isTrigger = true;
        SceneObject& hand = unit.CreateChild("hand");
        hand.transform().SetLocalPosition({0.5f, 0, 0});
        hand.AddComponent<SphereCollider>().isTrigger = true;
        hand.AddComponent<Recorder>(&trace);
        driver.Step();
        // Without the option the hand meets both of its unit's colliders, each side told.
        EXPECT_EQ(trace.size(), c.events);
        unit.Destroy();
        driver.Step();
    }
}

TEST_F(TriggerFixture, VolumesFollowPoseAndScaleOfTheHierarchy) {
    SceneObject& parent = engine().CreateObject("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetRotation(Transform::FromEuler({0, 90, 0}));
    SceneObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({1, 0, 0});

    SphereCollider& sphere = child.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    // The centre is given in the child's local space, so it has to pass through the scale and turn
    // of the parent as well. The radius only takes the scale: 0.5 * 2 = 1.
    sphere.center = {0, 1, 0};
    Sphere s = std::get<Sphere>(sphere.WorldShape());
    EXPECT_NEAR(glm::distance(s.center, child.transform().TransformPoint({0, 1, 0})), 0, 1e-5f);
    EXPECT_NEAR(s.radius, 1.0f, 1e-5f);

    // The height includes both round ends: 2 * 2 = 4 long, less two radii of 0.5, leaves 3 between
    // the end points a and b.
    CapsuleCollider& capsule = child.AddComponent<CapsuleCollider>();
    capsule.axis = CapsuleAxis::X;
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    Capsule c = std::get<Capsule>(capsule.WorldShape());
    // Length 4 and radius 0.5 after scaling; the local x axis points along world -z.
    EXPECT_NEAR(glm::distance(c.a, c.b), 3.0f, 1e-5f);
    EXPECT_NEAR(c.radius, 0.5f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::normalize(c.b - c.a).z), 1.0f, 1e-5f);

    BoxCollider& box = child.AddComponent<BoxCollider>();
    // Scaled by 2 the box is 2 x 4 x 6, with half sizes 1, 2, 3. The 90 degree turn about y swaps
    // x and z, which gives the 3, 2, 1 expected around the position.
    box.size = {1, 2, 3};
    Bounds bounds = box.WorldBounds();
    glm::vec3 p = child.transform().Position();
    EXPECT_NEAR(glm::distance(bounds.min, p - glm::vec3(3, 2, 1)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(bounds.max, p + glm::vec3(3, 2, 1)), 0, 1e-4f);
}

TEST_F(TriggerFixture, RaycastFindsTheNearestLiveColliderOnTheMask) {
    // FindSystem only looks the system up and gives null while there is none, whereas System
    // returns a reference to it.
    EXPECT_EQ(engine().FindSystem<PhysicsSystem>(), nullptr);
    SphereCollider& nearTrigger = Add("near", {0, 0, 3}, true);
    SphereCollider& middle = Add("middle", {0, 0, 6}, false);
    middle.layer = 2;
    Add<BoxCollider>("far", {0, 0, 9}, false);
    PhysicsSystem& physics = engine().System<PhysicsSystem>();
    ASSERT_EQ(engine().FindSystem<PhysicsSystem>(), &physics);

    // The direction has length 2, yet the distance comes back in world units: the sphere at z = 3
    // is entered at 2.5.
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &nearTrigger);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-5f);

    // The last argument leaves out triggers, so the nearer sphere is passed over. The mask further
    // down has the bit of layer 2 cleared, which drops the middle sphere too.
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsSystem::kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &middle);
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 2), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->sceneObject().Name(), "far");
    // With the same mask, a limit of 8.4 ends just short of the near face of the box centred at z
    // = 9.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 8.4f, ~(1u << 2), false));

    nearTrigger.SetEnabled(false);
    middle.sceneObject().Destroy();  // still there until the frame ends, but going
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->sceneObject().Name(), "far");
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}));
}
