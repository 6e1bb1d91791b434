/*
 * Steps a headless engine and checks which trigger enters the components hear, in which order, and
 * when a pair counts as new again. The fixture builds objects that hold a collider and a Recorder,
 * and the recorders append to one shared trace; a test then moves, switches or destroys objects,
 * steps the driver and compares the trace. World volumes and raycasts are checked by direct calls.
 * The last test runs random crowds against a brute-force pair search, which has to be evaluated
 * before the driver steps so that both judge the same poses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

using Trace = std::vector<std::string>;

// Writes "receiver<-other" for each enter it hears, and can act on it.
struct Recorder : Component {
    // An empty id makes the entries carry the object's name; a set id tells several recorders on
    // one object apart.
    explicit Recorder(Trace* trace, std::string id = "") : trace(trace), id(std::move(id)) {}
    void OnTriggerEnter(Collider& other) override {
        std::string self = id.empty() ? sceneObject().Name() : id;
        // The entry is written before any of the actions below, so a hook that destroys, disables
        // or throws still shows that it was called.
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
    // Not owned; null means the hook disables nothing.
    Collider* disableCollider = nullptr;
};

// Moves its object by `velocity` at each fixed step.
struct Mover : Component {
    void OnPhysicsStep() override { transform().Translate(velocity); }
    glm::vec3 velocity{0.0f};
};

struct TriggerFixture : ::testing::Test {
    // The scene has to exist before Add can create objects in it.
    TriggerFixture() { driver.engine().CreateScene("test"); }
    Engine& engine() { return driver.engine(); }

    // Creates an object with one collider, a sphere unless C says otherwise, and a Recorder that
    // writes to the shared trace. It returns the collider, from which tests reach the object and
    // its other components.
    template <class C = SphereCollider>
    C& Add(const std::string& name, glm::vec3 position, bool trigger) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(position);
        C& c = o.AddComponent<C>();
        c.isTrigger = trigger;
        o.AddComponent<Recorder>(&trace);
        return c;
    }

    // Declared before the driver and so destroyed after it: the recorders inside the engine hold a
    // pointer to this trace.
    Trace trace;
    HeadlessDriver driver{0.02};  // one fixed step per frame
};

}  // namespace

TEST_F(TriggerFixture, EnterReachesBothSidesOnceAndAgainAfterSeparating) {
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    Add<BoxCollider>("unit", {0.8f, 0, 0}, false);
    driver.Step();
    // The bullet was made first, so its side is told first.
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet"}));
    driver.Step(3);
    EXPECT_EQ(trace.size(), 2u) << "no repeat while the pair overlaps";
    EXPECT_EQ(engine().System<PhysicsSystem>().OverlapCount(), 1u);

    bullet.transform().SetPosition({5, 0, 0});
    // This step finds the pair apart and ends the overlap, so the return below is a new enter and
    // not a continued one.
    driver.Step();
    bullet.transform().SetPosition({0, 0, 0});
    driver.Step();
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet", "bullet<-unit", "unit<-bullet"}));
}

TEST_F(TriggerFixture, EveryActiveEnabledComponentOfTheObjectHearsIt) {
    Add("bullet", {0, 0, 0}, true);
    SceneObject& unit = Add("unit", {0.5f, 0, 0}, false).sceneObject();
    unit.AddComponent<Recorder>(&trace, "second");
    // Disabled before the step, so "off" must not show up in the trace, while "second" follows the
    // object's first recorder.
    unit.AddComponent<Recorder>(&trace, "off").SetEnabled(false);
    driver.Step();
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "unit<-bullet", "second<-bullet"}));
}

TEST_F(TriggerFixture, OnlyPairsWithATriggerReport) {
    struct Case {
        bool first;
        bool second;
        size_t events;
    };
    // One trigger in the pair is enough, and both sides hear of it, which gives two events. A
    // second trigger does not double them.
    for (Case c :
         {Case{true, false, 2}, Case{false, true, 2}, Case{true, true, 2}, Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.second);
        trace.clear();
        SphereCollider& a = Add("a", {0, 0, 0}, c.first);
        // The spheres have radius 0.5, so centres 0.9 apart overlap, as 0.9 is less than 0.5 +
        // 0.5.
        SphereCollider& b = Add<SphereCollider>("b", {0.9f, 0, 0}, c.second);
        driver.Step();
        EXPECT_EQ(trace.size(), c.events);
        a.sceneObject().Destroy();
        b.sceneObject().Destroy();
        // Destroyed objects go at the end of a frame, so this step clears them away before the
        // next case adds its own pair.
        driver.Step();
    }
}

TEST_F(TriggerFixture, DisabledOrInactiveTriggerIsForgottenAndReportsAgainWhenBack) {
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    Add("unit", {0.5f, 0, 0}, false);
    // Switched off before the first step, so the overlap with the unit must stay unreported
    // however many steps pass.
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

    // Deactivating the whole object has the same effect as disabling its collider: no report while
    // it is off and a new enter once it is back.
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
    bullet.radius = 0.1f;
    bullet.sceneObject().AddComponent<Mover>().velocity = {1, 0, 0};
    // The radii add up to 0.4. The bullet stands at whole x positions, so at 5 the distance is 0.2
    // and they overlap, while at 4 it is 1.2 and at 6 it is 0.8. A single step sees the contact.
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
    // Watches the object without relying on the collider reference, which must not be used once
    // the object is gone.
    Ref<SceneObject> bulletObject = bullet.sceneObject().ref();
    bullet.GetComponent<Recorder>()->destroySelf = true;
    // This recorder would be next in line on the bullet. Its absence from the trace shows that the
    // reports stop even among components of the same object.
    bullet.sceneObject().AddComponent<Recorder>(&trace, "after");
    driver.Step();
    // The unit it hit still hears of the contact; nothing else is reported to or about it.
    EXPECT_EQ(trace, (Trace{"unit1<-bullet", "bullet<-unit1"}));
    EXPECT_FALSE(bulletObject);
    driver.Step(2);
    EXPECT_EQ(trace.size(), 2u);
    // The two units remain; the bullet's collider has left the system.
    EXPECT_EQ(engine().System<PhysicsSystem>().ColliderCount(), 2u);
}

TEST_F(TriggerFixture, DisablingAColliderInsideTheHookStopsItsReports) {
    Add("unit1", {0.5f, 0, 0}, false);
    Add("unit2", {-0.5f, 0, 0}, false);
    SphereCollider& hand = Add("hand", {0, 0, 0}, true);
    // The hand switches its own collider off at the first enter it hears, so its pair with unit2,
    // found at the same step, is no longer reported.
    hand.GetComponent<Recorder>()->disableCollider = &hand;
    driver.Step();
    EXPECT_EQ(trace, (Trace{"unit1<-hand", "hand<-unit1"}));
    hand.SetEnabled(true);
    driver.Step();
    // Two more entries and not four: on the second round the hand again disables itself after its
    // first contact.
    EXPECT_EQ(trace.size(), 4u) << "enabled again while overlapping, it reports anew";
}

TEST_F(TriggerFixture, ThrowingHookIsLoggedAndTheOthersStillHear) {
    LogCapture log;
    // Keeps the expected error off the console. The switch is static and outlasts this test, so it
    // is turned on again below.
    Log::SetStderrEnabled(false);
    SphereCollider& bullet = Add("bullet", {0, 0, 0}, true);
    bullet.GetComponent<Recorder>()->throwing = true;
    bullet.sceneObject().AddComponent<Recorder>(&trace, "next");
    Add("unit", {0.5f, 0, 0}, false);
    driver.Step();
    Log::SetStderrEnabled(true);
    // The exception ends neither the round on the bullet, where "next" still hears, nor the report
    // to the other side.
    EXPECT_EQ(trace, (Trace{"bullet<-unit", "next<-unit", "unit<-bullet"}));
    // The log entry names the component type, the hook, the object and the exception's text.
    EXPECT_EQ(log.Count("Recorder.OnTriggerEnter on bullet: bad hit"), 1u);
}

TEST_F(TriggerFixture, CollidersOfOneObjectOrOptionallyOneHierarchyNeverMeet) {
    struct Case {
        bool withinHierarchy;
        size_t events;
    };
    // Two pairs with two sides each make 4 events; with the option on, parent and child are left
    // out as well, which makes 0.
    for (Case c : {Case{false, 4}, Case{true, 0}}) {
        SCOPED_TRACE(c.withinHierarchy);
        trace.clear();
        engine().System<PhysicsSystem>().SetIgnoreWithinHierarchy(c.withinHierarchy);
        SceneObject& unit = engine().CreateObject("unit");
        unit.AddComponent<Recorder>(&trace);
        unit.AddComponent<CapsuleCollider>();
        // This trigger sits at the same place as the capsule on the same object. That pair must
        // not report under either setting, or the first case would count more than 4.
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
    sphere.center = {0, 1, 0};
    Sphere s = std::get<Sphere>(sphere.WorldShape());
    EXPECT_NEAR(glm::distance(s.center, child.transform().TransformPoint({0, 1, 0})), 0, 1e-5f);
    // The parent's scale of 2 reaches the child's collider: 0.5 * 2 = 1.
    EXPECT_NEAR(s.radius, 1.0f, 1e-5f);

    CapsuleCollider& capsule = child.AddComponent<CapsuleCollider>();
    capsule.axis = CapsuleAxis::X;
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    Capsule c = std::get<Capsule>(capsule.WorldShape());
    // Length 4 and radius 0.5 after scaling; the local x axis points along world -z.
    EXPECT_NEAR(glm::distance(c.a, c.b), 3.0f, 1e-5f);
    EXPECT_NEAR(c.radius, 0.5f, 1e-5f);
    // The absolute value leaves open which end is a and which is b.
    EXPECT_NEAR(std::abs(glm::normalize(c.b - c.a).z), 1.0f, 1e-5f);

    BoxCollider& box = child.AddComponent<BoxCollider>();
    box.size = {1, 2, 3};
    Bounds bounds = box.WorldBounds();
    glm::vec3 p = child.transform().Position();
    // Scaled by 2 the box measures 2 by 4 by 6. The quarter turn about y swaps x and z, giving 6
    // by 4 by 2, and half of that is the offset from the centre.
    EXPECT_NEAR(glm::distance(bounds.min, p - glm::vec3(3, 2, 1)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(bounds.max, p + glm::vec3(3, 2, 1)), 0, 1e-4f);
}

TEST_F(TriggerFixture, RaycastFindsTheNearestLiveColliderOnTheMask) {
    // FindSystem only looks and does not create, so it returns null until something has brought
    // the system into being.
    EXPECT_EQ(engine().FindSystem<PhysicsSystem>(), nullptr);
    SphereCollider& nearTrigger = Add("near", {0, 0, 3}, true);
    SphereCollider& middle = Add("middle", {0, 0, 6}, false);
    middle.layer = 2;
    Add<BoxCollider>("far", {0, 0, 9}, false);
    PhysicsSystem& physics = engine().System<PhysicsSystem>();
    ASSERT_EQ(engine().FindSystem<PhysicsSystem>(), &physics);

    // The direction has length 2, yet the distance comes back in world units: the centre at 3 less
    // the radius 0.5 gives 2.5.
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &nearTrigger);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-5f);

    // The last argument leaves triggers out, so the ray passes the near sphere and stops at the
    // middle one.
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsSystem::kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &middle);
    // Clearing bit 2 of the mask takes out the middle sphere, which is on layer 2, and leaves the
    // far box.
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 2), false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->sceneObject().Name(), "far");
    // The far box is centred at 9, and a reach of 8.4 ends before its front face.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 8.4f, ~(1u << 2), false));

    nearTrigger.SetEnabled(false);
    middle.sceneObject().Destroy();  // still there until the frame ends, but going
    // Triggers and layers are unrestricted here, so the two nearer spheres are skipped only
    // because one is disabled and the other is being destroyed.
    hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->sceneObject().Name(), "far");
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}));
}

namespace {

// A crowd for the sweep against brute force; every object holds one collider.
struct Crowd {
    const char* name;
    int count;
    float spread;        // positions within +-spread on x, +-spread/4 on y and z
    float triggerShare;  // share of triggers
    float hugeShare;     // share of boxes wider than the whole crowd
    float speed;         // largest move along each axis per step
    bool lattice;        // on a grid of spacing 1 with radius 0.5: bounds touch exactly
};

// The enters one step must report: pairs with a trigger that start to overlap, ordered by
// the colliders' creation, each side told, the first-made side first.
Trace Expected(const std::vector<Collider*>& colliders,
               std::set<std::pair<uint64_t, uint64_t>>& overlapping) {
    std::vector<Collider*> live;
    for (Collider* c : colliders) {
        // Colliders that are off add no pairs, so their old pairs drop out of the set and count as
        // new when they return.
        if (c->IsActiveAndEnabled()) {
            live.push_back(c);
        }
    }
    // Sorting by instance id gives creation order, which fixes both the order of the pairs and
    // which side of a pair comes first.
    std::sort(live.begin(), live.end(),
              [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    std::set<std::pair<uint64_t, uint64_t>> now;
    Trace trace;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider& a = *live[i];
            Collider& b = *live[j];
            // The bounds are compared before the exact shapes, so a pair has to pass both tests to
            // count.
            if ((!a.isTrigger && !b.isTrigger) || !a.WorldBounds().Intersects(b.WorldBounds()) ||
                !ShapesOverlap(a.WorldShape(), b.WorldShape())) {
                continue;
            }
            // The list is sorted, so the smaller id is in front and a pair has the same key at
            // every step.
            std::pair<uint64_t, uint64_t> key{a.InstanceId(), b.InstanceId()};
            now.insert(key);
            if (!overlapping.contains(key)) {
                trace.push_back(a.sceneObject().Name() + "<-" + b.sceneObject().Name());
                trace.push_back(b.sceneObject().Name() + "<-" + a.sceneObject().Name());
            }
        }
    }
    // Replacing the whole set, and not just adding to it, forgets the pairs that have separated.
    overlapping = std::move(now);
    return trace;
}

}  // namespace

TEST_F(TriggerFixture, SweepFindsThePairsOfBruteForceInTheSameOrder) {
    const Crowd crowds[] = {
        {"sparse mixed shapes", 60, 20.0f, 0.3f, 0.0f, 0.3f, false},
        {"dense crowd, few triggers", 150, 3.0f, 0.1f, 0.0f, 0.1f, false},
        {"dense crowd, all triggers", 80, 2.0f, 1.0f, 0.0f, 0.1f, false},
        {"huge boxes over everything", 100, 8.0f, 0.3f, 0.05f, 0.2f, false},
        {"fast movers crossing the order", 80, 6.0f, 0.4f, 0.0f, 3.0f, false},
        {"touching bounds and tied starts", 64, 0.0f, 0.5f, 0.0f, 0.0f, true},
        {"touching lattice that shifts", 64, 0.0f, 0.5f, 0.0f, 0.5f, true},
    };
    // A fixed seed makes a failing crowd come up again on the next run.
    std::mt19937 random(7);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    // A share of 0 can never hit, since no drawn value is below 0.
    auto chance = [&uniform](float share) { return uniform(0.0f, 1.0f) < share; };
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.name);
        trace.clear();
        std::vector<Collider*> colliders;
        for (int i = 0; i < crowd.count; ++i) {
            std::string name = "o" + std::to_string(i);
            // The lattice is 8 by 8 in the xz plane; i = 10, for example, stands at (2, 0, 1). The
            // other crowds are stretched along x, with a quarter of the spread on y and z.
            glm::vec3 at = crowd.lattice ? glm::vec3(i % 8, 0, i / 8)
                                         : glm::vec3(uniform(-crowd.spread, crowd.spread),
                                                     uniform(-crowd.spread, crowd.spread) * 0.25f,
                                                     uniform(-crowd.spread, crowd.spread) * 0.25f);
            bool trigger = chance(crowd.triggerShare);
            Collider* c = nullptr;
            if (crowd.lattice) {
                c = &Add<SphereCollider>(name, at, trigger);
            } else if (chance(crowd.hugeShare)) {
                BoxCollider& box = Add<BoxCollider>(name, at, trigger);
                // With a spread of 8 the box is 24 wide, while the positions cover only 16 along
                // x, so it overlaps many others on that axis at once.
                box.size = glm::vec3(crowd.spread * 3.0f, 1.0f, crowd.spread);
                c = &box;
            } else {
                switch (i % 3) {
                    case 0:
                        c = &Add<SphereCollider>(name, at, trigger);
                        static_cast<SphereCollider*>(c)->radius = uniform(0.1f, 1.0f);
                        break;
                    case 1: {
                        CapsuleCollider& capsule = Add<CapsuleCollider>(name, at, trigger);
                        capsule.radius = uniform(0.1f, 0.5f);
                        capsule.height = uniform(1.0f, 2.5f);
                        // This case sees i = 1, 4, 7, 10, so i % 2 alternates and the crowd gets
                        // capsules along two different axes.
                        capsule.axis = static_cast<CapsuleAxis>(i % 2);
                        c = &capsule;
                        break;
                    }
                    default: {
                        BoxCollider& box = Add<BoxCollider>(name, at, trigger);
                        box.size = {uniform(0.2f, 2.0f), uniform(0.2f, 2.0f), uniform(0.2f, 2.0f)};
                        // A turned box has bounds larger than itself, which yields pairs whose
                        // bounds meet while their shapes do not.
                        box.transform().SetRotation(Transform::FromEuler({0, uniform(0, 90), 0}));
                        c = &box;
                        break;
                    }
                }
            }
            colliders.push_back(c);
        }
        // Starts empty for each crowd, as the colliders of the previous one are gone. Expected
        // carries it from step to step.
        std::set<std::pair<uint64_t, uint64_t>> overlapping;
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(step);
            // The trace grows over all steps of a crowd; this marks where the entries of the
            // coming step begin.
            size_t before = trace.size();
            // Has to come before the driver's step and after the moves of the previous round, so
            // that both searches see the same poses and the same enabled colliders.
            Trace expected = Expected(colliders, overlapping);
            driver.Step();
            EXPECT_EQ(Trace(trace.begin() + static_cast<long>(before), trace.end()), expected);
            // The trace shows only new pairs. Comparing the counts also catches pairs that should
            // have ended but are still held.
            EXPECT_EQ(engine().System<PhysicsSystem>().OverlapCount(), overlapping.size());
            for (size_t i = 0; i < colliders.size(); ++i) {
                Transform& t = colliders[i]->transform();
                // At speed 0.5 the even ones go 0.5 * 2 = 1 along x while the odd ones stay, so
                // the columns slide past each other by whole cells. At speed 0 the grid stands
                // still.
                if (crowd.lattice) {
                    // Whole steps along x keep every bound exactly touching its neighbours.
                    t.Translate({i % 2 == 0 ? crowd.speed * 2.0f : 0.0f, 0, 0});
                } else {
                    t.Translate({uniform(-crowd.speed, crowd.speed),
                                 uniform(-crowd.speed, crowd.speed) * 0.25f,
                                 uniform(-crowd.speed, crowd.speed)});
                }
                // Now and then one leaves and comes back: its pairs must report anew.
                if (chance(0.03f)) {
                    // Flips the state, so a collider switched off here stays off until a later
                    // draw hits it again, possibly several steps on.
                    colliders[i]->SetEnabled(!colliders[i]->Enabled());
                }
            }
        }
        for (Collider* c : colliders) {
            c->sceneObject().Destroy();
        }
        // Carries out the destruction, so that no collider of this crowd meets the next one.
        driver.Step();
    }
}
