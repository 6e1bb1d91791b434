/*
 * Checks the unit looks against what the drivers that animate them rely on. The parametrised tests
 * run once per kind and level and cover states, events, named parts, size and the "stage"
 * parameter that selects a clip. The remaining tests compare looks with one another or follow one
 * special case, such as playing a state by name or stretching a long arm. Long-hand looks and
 * looks with their own skill moment are exceptions throughout: their clips must not raise the
 * events that their drivers raise themselves.
 */
#include <map>
#include <set>
#include <sstream>

#include "LooksFixture.h"
#include "looks/LookAnimations.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Outline.h"

using looks::LookAnimations;
using looks_test::AllLooks;
using looks_test::LookId;
using looks_test::LooksFixture;
using platform::Animator;
using platform::SceneObject;

namespace {

const char* const STATES[] = {"Idle", "Move", "Run", "Attack", "Skill", "Die", "Victory"};
// These parts are looked up by name, so renaming one on a model breaks the lookup even though the
// model looks the same.
const char* const DRIVER_PARTS[] = {"Model", "Body", "Head", "ArmL",
                                    "ArmR",  "LegL", "LegR", "Weapon"};

class LookTest : public looks_test::LooksFixture, public ::testing::WithParamInterface<LookId> {
protected:
    // The look is made on the first call and kept, so Anim, Part and Events all speak of the same
    // object within a test.
    SceneObject& Look() {
        if (look_ == nullptr) {
            look_ = &Make(looks::LookName(GetParam().kind, GetParam().level));
        }
        return *look_;
    }
    bool LongHand() const { return looks::IsLongHandLook(GetParam().kind, GetParam().level); }
    bool OwnSkillMoment() const {
        return looks::HasOwnSkillMoment(GetParam().kind, GetParam().level);
    }
    Animator& Anim() { return *Look().GetComponent<Animator>(); }
    SceneObject& Part(const char* name) {
        SceneObject* p = Look().FindDescendant(name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }
    // The event times of `name` in the clip of `state`.
    std::vector<float> Events(const char* state, const char* name) {
        // The times are seconds from the start of the clip, in the clip's own order. A clip
        // without such an event gives an empty list, which is what the long-hand checks look for.
        const platform::AnimatorController& c = *Anim().Controller();
        std::vector<float> out;
        for (const auto& e : c.State(c.FindState(state)).clip->Events()) {
            if (e.functionName == name) {
                out.push_back(e.time);
            }
        }
        return out;
    }
    void SetStage(int stage) { Anim().SetInteger(LookAnimations::STAGE, stage); }

    SceneObject* look_ = nullptr;
};

// Walks the tree depth first and adds each match before looking below it, so the first entry is
// the first one in tree order. The starting object itself is not tested. FindDescendant returns a
// single object, whereas a look may carry several launch points.
void CollectNamed(const SceneObject& o, const std::string& name, std::vector<SceneObject*>& out) {
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        if (o.Child(i).Name() == name) {
            out.push_back(&o.Child(i));
        }
        CollectNamed(o.Child(i), name, out);
    }
}

float AngleDegrees(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

}  // namespace

TEST_P(LookTest, CarriesTheStatesStageEventsAndPartsTheDriversNeed) {
    ASSERT_NE(Look().GetComponent<Animator>(), nullptr);
    const platform::AnimatorController& c = *Anim().Controller();
    for (const char* state : STATES) {
        EXPECT_GE(c.FindState(state), 0) << state;
    }
    const int stage = c.FindParameter(LookAnimations::STAGE);
    // An absent parameter has a negative index, so the test must stop before the index is cast to
    // size_t.
    ASSERT_GE(stage, 0);
    EXPECT_EQ(c.Parameters()[static_cast<size_t>(stage)].type,
              platform::AnimatorParameterType::Int);
    EXPECT_EQ(c.State(c.DefaultState()).name, "Idle");

    // Hit moments strictly inside their clips, once per pass.
    const std::vector<float> attack = Events("Attack", "OnAttack");
    // The attack has to loop, because one event per pass is what makes a unit strike again and
    // again.
    EXPECT_TRUE(c.State(c.FindState("Attack")).Loops());
    if (LongHand()) {
        // The long-hand driver's hand lands the blow; a clip event would land a second one.
        EXPECT_TRUE(attack.empty());
    } else {
        ASSERT_EQ(attack.size(), 1u);
        EXPECT_GT(attack[0], 0.0f);
        EXPECT_LT(attack[0], c.State(c.FindState("Attack")).Length());
    }
    const std::vector<float> skill = Events("Skill", "OnSkill");
    if (OwnSkillMoment()) {
        // Its driver raises the skill moment itself; a clip event would land it twice.
        EXPECT_TRUE(skill.empty());
    } else {
        ASSERT_EQ(skill.size(), 1u);
        EXPECT_GT(skill[0], 0.0f);
        EXPECT_LT(skill[0], c.State(c.FindState("Skill")).Length());
    }

    for (const char* name : DRIVER_PARTS) {
        EXPECT_NE(Look().FindDescendant(name), nullptr) << name;
    }
    EXPECT_EQ(Look().Child(0).Name(), "Model");

    std::vector<SceneObject*> points;
    CollectNamed(Look(), looks::LAUNCH_POINT, points);
    ASSERT_FALSE(points.empty());
    for (SceneObject* p : points) {
        // Every launch point is checked, not just the first, so that shots leave from the weapon
        // in whatever pose the arm has.
        EXPECT_TRUE(p->IsDescendantOf(Part("ArmR"))) << "launch points sit in the weapon hand";
    }

    int shadows = 0;
    for (auto* r : Look().GetComponentsInChildren<platform::MeshRenderer>()) {
        shadows += r->castShadow ? 1 : 0;
    }
    // Exactly one mesh may cast the shadow: none would leave the unit without one, and more would
    // draw several.
    EXPECT_EQ(shadows, 1);
    auto* outline = Look().GetComponent<platform::Outline>();
    ASSERT_NE(outline, nullptr);
    // The outline must be present for drivers to switch on, but a fresh look starts without it.
    EXPECT_FALSE(outline->Enabled());

    // Every part a clip animates exists on the model.
    driver.Step(1);
    // This goes through all states of the controller, not just the seven listed above, so a state
    // added later is covered too. A track whose path matches no part would have nothing to move.
    for (size_t s = 0; s < c.StateCount(); ++s) {
        for (const platform::PartTrack& track : c.State(static_cast<int>(s)).clip->Tracks()) {
            EXPECT_NE(Anim().Bindings().Target(track.path), nullptr)
                << c.State(static_cast<int>(s)).name << ": " << track.path;
        }
    }
}

TEST_P(LookTest, StandsOnTheGroundAboutOneUnitTallFacingForward) {
    const looks_test::Box3 box = looks_test::WorldBounds(Look());
    // The lowest point of all meshes may be at most 0.015 above or below the ground, so the feet
    // neither float nor sink.
    EXPECT_NEAR(box.min.y, 0.0f, 0.015f);
    EXPECT_GT(box.max.y, 0.85f);
    EXPECT_LT(box.max.y, 1.5f);
    EXPECT_LT(box.max.x - box.min.x, 1.3f) << "fits its cell";
    const glm::vec3 head = Part("Head").transform().Position();
    // The eyes lie in front of the head's centre, so a larger z proves that the look faces +z.
    EXPECT_GT(Part("EyeL").transform().Position().z, head.z + 0.05f);
    EXPECT_LT(Part("EyeL").transform().Position().x, head.x) << "left is -x";
    std::vector<SceneObject*> points;
    CollectNamed(Look(), looks::LAUNCH_POINT, points);
    ASSERT_FALSE(points.empty());
    EXPECT_GT(points[0]->transform().Position().z, 0.1f) << "the weapon points forward";
}

TEST_P(LookTest, StageDrivesTheClipsAndTheHitMomentsLandOncePerPass) {
    auto& counter = Look().AddComponent<looks_test::EventCounter>();
    SceneObject& armR = Part("ArmR");
    // The rest pose is read before the first step, so no clip has moved the arm yet and the turns
    // below are measured from the model itself.
    const glm::quat armRest = armR.transform().LocalRotation();
    driver.Step(2);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo().IsName("Idle"));

    SetStage(2);
    float largestTurn = 0.0f;
    // Two seconds are enough for at least two passes of the attack, which the spacing check needs.
    // The turn is sampled every frame because the widest swing may last only a moment.
    for (int i = 0; i < 120; ++i) {
        driver.Step(1);
        largestTurn =
            std::max(largestTurn, AngleDegrees(armR.transform().LocalRotation(), armRest));
    }
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo().IsName("Attack"));
    if (LongHand()) {
        EXPECT_TRUE(counter.attacks.empty()) << "the long-hand driver's hand lands the blows";
        // The limit is exactly 0, so even a slight track on this arm would fail. The clip and the
        // driver would otherwise both write the same transform.
        EXPECT_EQ(largestTurn, 0.0f) << "the long-hand driver owns the weapon arm";
    } else {
        ASSERT_GE(counter.attacks.size(), 2u);
        // Events are noted at frame times, so each can be off by up to a frame of about 0.017 s.
        // The tolerance of 0.04 covers both.
        EXPECT_NEAR(counter.attacks[1] - counter.attacks[0], LookAnimations::ATTACK_LENGTH, 0.04);
        // A strike swings far; a shot only aims and kicks back.
        EXPECT_GT(largestTurn, GetParam().kind == looks::LOOK_MELEE ? 60.0f : 10.0f);
    }

    SetStage(3);
    // The wait runs a little past the end of the clip, so the next checks show that the state
    // holds and that its event did not come a second time.
    driver.StepSeconds(LookAnimations::SKILL_LENGTH + 0.2);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo().IsName("Skill"));
    EXPECT_EQ(counter.skills.size(), OwnSkillMoment() ? 0u : 1u);

    SetStage(5);
    driver.StepSeconds(1.5);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo().IsName("Die"));
    // An up vector with y below 0.3 leans more than about 72 degrees from upright.
    EXPECT_LT(Part("Model").transform().Up().y, 0.3f) << "lies on the ground";
}

INSTANTIATE_TEST_SUITE_P(AllLooks, LookTest, ::testing::ValuesIn(AllLooks()),
                         looks_test::LookTestName);

// The name-driven driver and the popups play states by name while "stage" still holds an
// older value; the state must stay.
TEST_F(LooksFixture, StatesPlayedByNameAreNotUndoneByAnOldStage) {
    SceneObject& look = Make(looks::LookName(looks::LOOK_RANGED, 0));
    look.AddComponent<looks_test::EventCounter>();
    auto& anim = *look.GetComponent<Animator>();
    driver.Step(2);
    struct Case {
        const char* play;
        int stageAfter;
    };
    // Each entry names the state to play and the value "stage" must hold afterwards. Playing by
    // name has to update the parameter as well, or the old value would pull the animator back.
    // Move and Run share the value 1, so the parameter alone does not tell them apart.
    for (const Case& c : {Case{"Run", 1}, Case{"Attack", 2}, Case{"Idle", 0}, Case{"Victory", 4},
                          Case{"Move", 1}}) {
        anim.Play(c.play);
        driver.StepSeconds(0.5);
        EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName(c.play)) << c.play;
        EXPECT_EQ(anim.GetInteger(LookAnimations::STAGE), c.stageAfter) << c.play;
    }
    // And "stage" still drives it afterwards.
    anim.SetInteger(LookAnimations::STAGE, 2);
    driver.StepSeconds(0.2);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Attack"));
}

TEST_F(LooksFixture, TheTwentyEightLooksAreDistinct) {
    // The key describes the look and the value is its name, so a failure can say which earlier
    // look it matches.
    std::map<std::string, std::string> seen;
    for (const LookId& id : AllLooks()) {
        SceneObject& look = Make(looks::LookName(id.kind, id.level));
        std::ostringstream signature;
        for (auto* r : look.GetComponentsInChildren<platform::MeshRenderer>()) {
            // The signature holds part names, mesh addresses, scales and colours but no positions.
            // Two looks that differ only in where their parts sit would count as the same.
            const glm::vec3 s = r->transform().LossyScale();
            signature << r->sceneObject().Name() << r->mesh.get() << s.x << s.y << s.z
                      << r->colour.r << r->colour.g << r->colour.b << ';';
        }
        auto [it, fresh] = seen.emplace(signature.str(), looks::LookName(id.kind, id.level));
        EXPECT_TRUE(fresh) << looks::LookName(id.kind, id.level) << " looks like " << it->second;
    }
}

// Detail, glow and size grow with the level: the four highest looks of a kind against its
// four lowest.
TEST_F(LooksFixture, HigherLevelsLookStronger) {
    struct Measure {
        float meshes = 0.0f;
        float glow = 0.0f;
        float height = 0.0f;
    };
    // Each look adds a quarter of its values, so the result is an average over four levels: looks
    // with 20, 22, 24 and 26 meshes give 23. Glow is added up over a look's meshes before
    // averaging, so more glowing parts count as stronger too.
    auto measure = [&](int kind, int from) {
        Measure m;
        for (int level = from; level < from + 4; ++level) {
            SceneObject& look = Make(looks::LookName(kind, level));
            for (auto* r : look.GetComponentsInChildren<platform::MeshRenderer>()) {
                m.meshes += 0.25f;
                m.glow += 0.25f * r->glow;
            }
            m.height += 0.25f * looks_test::WorldBounds(look).max.y;
        }
        return m;
    };
    for (int kind : {looks::LOOK_MELEE, looks::LOOK_RANGED}) {
        const Measure low = measure(kind, 0);
        // With 14 levels this starts at level 10 and covers 10 to 13, so the two groups do not
        // share a level.
        const Measure high = measure(kind, looks::LOOK_LEVELS - 4);
        EXPECT_GT(high.meshes, low.meshes + 6.0f) << kind;
        EXPECT_GT(high.glow, low.glow + 1.0f) << kind;
        EXPECT_GT(high.height, low.height) << kind;
    }
    for (int kind : {looks::LOOK_MELEE, looks::LOOK_RANGED}) {
        float glow = 0.0f;
        for (auto* r :
             Make(looks::LookName(kind, 0)).GetComponentsInChildren<platform::MeshRenderer>()) {
            glow += r->glow;
        }
        EXPECT_EQ(glow, 0.0f) << "the first level is plain";
    }
}

TEST_F(LooksFixture, EachLookCarriesWhatItsCardNameSays) {
    struct Case {
        int kind;
        int level;
        const char* card;
        std::vector<const char*> parts;
    };
    const int M = looks::LOOK_MELEE;
    const int R = looks::LOOK_RANGED;
    // The parts are the ones that make a card's name recognisable, not a full list. Levels without
    // an entry are not checked here.
    const Case cases[] = {
        {R, 0, "Cat Archer", {"EarL", "EarR", "Tail", "BowString"}},
        {R, 1, "Frog Mage", {"EyeBumpL", "EyeBumpR", "StaffOrb", "Robe"}},
        {R, 3, "Raven", {"Beak", "WingL", "WingR"}},
        {R, 6, "Duck", {"Bill"}},
        {R, 7, "Cat Bow", {"EarL", "TailTip", "BowString"}},
        {R, 10, "White Raven", {"Beak", "WingL", "Crest0"}},
        {R, 13, "Blue Duck", {"Bill", "Tube"}},
        {M, 1, "Green Root", {"LeafL", "ClubHead"}},
        {M, 3, "Black Slender", {looks::LOOK_HAND, looks::LOOK_ARM, "Tie"}},
        {M, 4, "Pink Skirt", {"Skirt", "PigtailL"}},
        {M, 6, "Hammer Ninja", {"HammerHead", "FaceWindow"}},
        {M, 7, "Yellow King", {"CrownBand", "Cape"}},
        {M, 10, "Captain Slender", {looks::LOOK_HAND, looks::LOOK_ARM, "CapTop"}},
        {M, 13, "Sword Ninja", {"Blade", "FaceWindow"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looks::LookCardName(c.kind, c.level), c.card);
        SceneObject& look = Make(looks::LookName(c.kind, c.level));
        for (const char* part : c.parts) {
            EXPECT_NE(look.FindDescendant(part), nullptr) << c.card << ": " << part;
        }
    }
}

// The long-hand driver puts the hand at depth d on the shoulder's z axis, the arm at the
// midpoint of the hand and the arm's start, with z scale ratio * d: the arm must then
// still run from the shoulder into the hand.
TEST_F(LooksFixture, StretchedArmRunsFromShoulderIntoTheHand) {
    for (const LookId& id : AllLooks()) {
        if (!looks::IsLongHandLook(id.kind, id.level)) {
            // An ordinary look must not have a part with this name, because its presence is what
            // marks a long-hand look in the scene test.
            EXPECT_EQ(Make(looks::LookName(id.kind, id.level)).FindDescendant(looks::LOOK_HAND),
                      nullptr);
            continue;
        }
        SceneObject& look = Make(looks::LookName(id.kind, id.level));
        SceneObject& shoulder = *look.FindDescendant("ArmR");
        SceneObject* hand = look.FindDescendant(looks::LOOK_HAND);
        SceneObject* arm = look.FindDescendant(looks::LOOK_ARM);
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(arm, nullptr);
        // Both parts must hang directly from the shoulder, because the driver's depth is a local z
        // value and would mean something else under another parent.
        EXPECT_EQ(hand->Parent(), &shoulder);
        EXPECT_EQ(arm->Parent(), &shoulder);
        // The reach below is measured from the corners of a world-aligned box. That gives the true
        // near and far ends only while the shoulder's forward axis is practically world +z.
        EXPECT_GT(shoulder.transform().Forward().z, 0.99f) << "thrusts go forward";
        // The hand's radius is the distance in x from its centre to the edge of its mesh, and it
        // serves as the tolerance for where the arm may end.
        const float handRadius = looks_test::WorldBounds(*hand->FindChild("HandR")).max.x -
                                 hand->transform().Position().x;
        const glm::vec3 handStart = hand->transform().LocalPosition();
        const glm::vec3 armStart = arm->transform().LocalPosition();
        // The first depth is the model's own, so that pass checks the arm as built, without moving
        // or scaling it. The other two act out a short and a long thrust.
        for (float depth : {handStart.z, 1.0f, 3.5f}) {
            hand->transform().SetLocalPosition({0.0f, 0.0f, depth});
            if (depth != handStart.z) {
                // The start of the arm was saved before the loop, so each pass works from the
                // original value and not from an arm already moved. With a start at z = 0.2 and a
                // depth of 3.5, the arm's centre goes to 1.85.
                arm->transform().SetLocalPosition((hand->transform().LocalPosition() + armStart) *
                                                  0.5f);
                arm->transform().SetLocalScale({1.0f, 1.0f, looks::LONG_ARM_RATIO * depth});
            }
            // The arm's reach along the shoulder's z, in world units.
            const looks_test::Box3 box = looks_test::WorldBounds(*arm);
            const float near =
                glm::dot(box.min - shoulder.transform().Position(), shoulder.transform().Forward());
            const float far =
                glm::dot(box.max - shoulder.transform().Position(), shoulder.transform().Forward());
            const float handAt =
                glm::dot(hand->transform().Position() - shoulder.transform().Position(),
                         shoulder.transform().Forward());
            // The far end has to lie within the hand's radius of its centre, so the hand hides the
            // end of the arm and no gap shows.
            EXPECT_LT(std::abs(far - handAt), handRadius) << depth;
            // The near end may sit at most 0.02 behind the shoulder and less than 0.1 in front of
            // it, at every depth. A wrong length ratio would show up here as the arm gets longer.
            EXPECT_GT(near, -0.02f) << depth;
            EXPECT_LT(near, 0.1f) << depth;
        }
    }
}
