/*
 * Builds the animator controller of one unit look, writing its seven clips as offsets from the
 * look's rest pose and not as absolute poses. Controller wraps the look in a Rig, passes it to a
 * builder function for each state, then links the states through the integer stage. The builders
 * write through the Rig, which silently skips a joint the look lacks, so the same code serves
 * looks with or without wings, a tail or a free weapon arm. The hit constants in the header time
 * both the strike poses and the clip events, so the two move together.
 */
#include "looks/LookAnimations.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "looks/PartBuilder.h"
#include "looks/PartNames.h"
#include "looks/StageOfState.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/core/Transform.h"

namespace looks {
namespace {

using platform::AnimationClip;
using platform::ProceduralClips;

// Figures face +z, so a turn about X swings a limb forward or back and a turn about Z tilts it
// sideways. Negative X degrees lift a hanging arm forward and tip an upright body backwards.
const glm::vec3 X{1.0f, 0.0f, 0.0f};
const glm::vec3 Z{0.0f, 0.0f, 1.0f};

glm::quat Euler(glm::vec3 degrees) {
    return platform::Transform::FromEuler(degrees);
}

// One key of a rotation made relative to the rest pose: (time, Euler offset in degrees).
using TurnKey = std::pair<float, glm::vec3>;
// One key of a position made relative to the rest pose.
using ShiftKey = std::pair<float, glm::vec3>;

// The rest poses of a look's joints and the clip writers that start from them.
class Rig {
public:
    // Keeps a reference to the look, so a Rig must not outlive it. Controller needs its Rig only
    // while the clips are being built.
    explicit Rig(const UnitLook& look) : look_(look) {}

    bool Has(const std::string& name) const {
        return PartBuilder::Find(look_.parts, name) != nullptr;
    }
    std::string Path(const std::string& name) const {
        return PartBuilder::PathOf(look_.parts, name);
    }
    // Find gives null for an unknown name and the result is dereferenced here, so Position and
    // Rotation may be called only once Has or Animates is true.
    glm::vec3 Position(const std::string& name) const {
        return PartBuilder::Find(look_.parts, name)->position;
    }
    glm::quat Rotation(const std::string& name) const {
        return Euler(PartBuilder::Find(look_.parts, name)->rotation);
    }
    // The weapon arm is left to the long-hand driver on looks that reach.
    bool Animates(const std::string& name) const {
        return Has(name) && !(look_.rig.longReach && name == PART_ARM_R);
    }

    // The pose to swing about is the rest rotation turned further by offset. This lets a caller
    // hold a joint raised or leaning for the whole clip, as Victory does with the arms.
    void Swing(AnimationClip& clip, const std::string& name, glm::vec3 axis, float degrees,
               float phase = 0.0f, int cycles = 1, glm::vec3 offset = glm::vec3(0.0f)) const {
        if (Animates(name)) {
            ProceduralClips::Swing(clip, Path(name), Rotation(name) * Euler(offset), axis, degrees,
                                   phase, cycles);
        }
    }
    void Bob(AnimationClip& clip, const std::string& name, glm::vec3 offset, float phase = 0.0f,
             int cycles = 1) const {
        if (Animates(name)) {
            ProceduralClips::Bob(clip, Path(name), Position(name), offset, phase, cycles);
        }
    }
    void Turns(AnimationClip& clip, const std::string& name,
               std::initializer_list<TurnKey> keys) const {
        if (!Animates(name)) {
            return;
        }
        platform::PartTrack& track = clip.Track(Path(name));
        track.rotation.interpolation = platform::Interpolation::Smooth;
        for (const TurnKey& k : keys) {
            // With the offset on the right, the key turns about the joint's own axes as the rest
            // pose left them. An arm resting at -80 about X with a key of -10 ends at -100, so one
            // set of keys fits different rest poses.
            track.RotationKey(k.first, Rotation(name) * Euler(k.second));
        }
    }
    void Shifts(AnimationClip& clip, const std::string& name,
                std::initializer_list<ShiftKey> keys) const {
        if (!Animates(name)) {
            return;
        }
        platform::PartTrack& track = clip.Track(Path(name));
        track.position.interpolation = platform::Interpolation::Smooth;
        for (const ShiftKey& k : keys) {
            // The shift is added as it stands; the joint's rest rotation does not turn it.
            track.PositionKey(k.first, Position(name) + k.second);
        }
    }

    const LookRig& Flags() const { return look_.rig; }

private:
    const UnitLook& look_;
};

std::shared_ptr<AnimationClip> NewClip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Wings flap and tails wag in every state that moves.
void Extras(const Rig& r, AnimationClip& clip, float flap, float wag, int cycles) {
    // Opposite signs make the wings mirror each other. Whole cycle counts bring the swing back to
    // where it began, which the looping clips need.
    r.Swing(clip, PART_WING_L, Z, flap, 0.0f, cycles);
    r.Swing(clip, PART_WING_R, Z, -flap, 0.0f, cycles);
    r.Swing(clip, PART_TAIL, Z, wag, 0.25f, cycles);
}

std::shared_ptr<AnimationClip> Idle(const Rig& r) {
    auto clip = NewClip("Idle", 1.2f, true);
    r.Bob(*clip, PART_BODY, {0.0f, 0.015f, 0.0f});
    r.Swing(*clip, PART_HEAD, Z, 4.0f);
    // Phases 0.25 and 0.75 are half a cycle apart, so the arms swing against each other.
    r.Swing(*clip, PART_ARM_L, X, 5.0f, 0.25f);
    r.Swing(*clip, PART_ARM_R, X, r.Flags().ranged ? 3.0f : 5.0f, 0.75f);
    Extras(r, *clip, 6.0f, 12.0f, 1);
    return clip;
}

// Move and Run are this one gait with different numbers. The arms follow from legs, the leg swing
// in degrees: Run passes 45, which gives 40.5 for an arm but only 13.5 for a ranged look's weapon
// arm, keeping it near its aim.
std::shared_ptr<AnimationClip> Walk(const Rig& r, const char* name, float length, float legs,
                                    float lean, float bob) {
    auto clip = NewClip(name, length, true);
    // The legs are half a cycle apart, and each arm shares the phase of the opposite leg.
    r.Swing(*clip, PART_LEG_L, X, legs, 0.0f);
    r.Swing(*clip, PART_LEG_R, X, legs, 0.5f);
    r.Swing(*clip, PART_ARM_L, X, legs * 0.9f, 0.5f);
    r.Swing(*clip, PART_ARM_R, X, r.Flags().ranged ? legs * 0.3f : legs * 0.9f, 0.0f);
    // Two bobs in a cycle, one for the step of each leg.
    r.Bob(*clip, PART_BODY, {0.0f, bob, 0.0f}, 0.0f, 2);
    r.Swing(*clip, PART_BODY, Z, 3.0f, 0.0f, 1, {lean, 0.0f, 0.0f});
    // The head hangs from the body and inherits its lean, so it turns back by half of it. Run
    // leans 12 degrees, the head takes back 6, and the face stays tilted by about 6.
    r.Swing(*clip, PART_HEAD, X, 3.0f, 0.25f, 2, {-lean * 0.5f, 0.0f, 0.0f});
    Extras(r, *clip, 14.0f, 18.0f, 2);
    return clip;
}

// The joints keyed here start and end at offset zero, so the looping clip repeats without a jump.
// The key times rise only while ATTACK_HIT stays above 0.25 and ATTACK_HIT + 0.12 below
// ATTACK_LENGTH; for the melee arm they are now 0, 0.25, 0.4, 0.52 and 0.8.
std::shared_ptr<AnimationClip> Attack(const Rig& r) {
    constexpr float L = LookAnimations::ATTACK_LENGTH;
    constexpr float HIT = LookAnimations::ATTACK_HIT;
    auto clip = NewClip("Attack", L, true);
    if (r.Flags().ranged) {
        // Aim, loose at the hit, kick back.
        r.Turns(*clip, PART_ARM_R,
                {{0.0f, {0, 0, 0}},
                 {0.25f, {-10, 0, 0}},
                 {HIT, {-10, 0, 0}},
                 {HIT + 0.08f, {14, 0, 0}},
                 {L, {0, 0, 0}}});
        r.Turns(
            *clip, PART_ARM_L,
            {{0.0f, {0, 0, 0}}, {0.25f, {-55, 0, 10}}, {HIT + 0.1f, {-45, 0, 10}}, {L, {0, 0, 0}}});
        r.Turns(*clip, PART_BODY,
                {{0.0f, {0, 0, 0}}, {HIT, {0, -6, 0}}, {HIT + 0.08f, {-6, -6, 0}}, {L, {0, 0, 0}}});
    } else {
        // Wind up over the head, strike down in front at the hit.
        r.Turns(*clip, PART_ARM_R,
                {{0.0f, {0, 0, 0}},
                 {0.25f, {-150, 0, 0}},
                 {HIT, {-40, 0, 0}},
                 {HIT + 0.12f, {-30, 0, 0}},
                 {L, {0, 0, 0}}});
        r.Turns(*clip, PART_ARM_L,
                {{0.0f, {0, 0, 0}}, {0.25f, {20, 0, 0}}, {HIT, {-30, 0, 0}}, {L, {0, 0, 0}}});
        // The weapon arm hangs from the body and is carried along by its lean, so a reaching look,
        // whose arm the driver moves, leans 4 degrees instead of 12.
        const float lunge = r.Flags().longReach ? 4.0f : 12.0f;
        r.Turns(*clip, PART_BODY,
                {{0.0f, {0, 0, 0}}, {0.25f, {-8, -14, 0}}, {HIT, {lunge, 14, 0}}, {L, {0, 0, 0}}});
    }
    r.Turns(*clip, PART_LEG_L, {{0.0f, {0, 0, 0}}, {HIT, {-14, 0, 0}}, {L, {0, 0, 0}}});
    r.Turns(*clip, PART_LEG_R, {{0.0f, {0, 0, 0}}, {HIT, {10, 0, 0}}, {L, {0, 0, 0}}});
    Extras(r, *clip, 10.0f, 10.0f, 1);
    // A long reach lands its blow with the driver's hand; an event would land it twice.
    if (!r.Flags().longReach) {
        clip->AddEvent(HIT, "OnAttack");
    }
    return clip;
}

// Plays once, unlike Attack. The leap dips by 0.02, peaks at 0.28 at time 0.35 and is back on the
// ground at SKILL_HIT, 0.55. SKILL_HIT must stay above 0.35 and SKILL_HIT + 0.1 below SKILL_LENGTH
// to keep the keys in order.
std::shared_ptr<AnimationClip> Skill(const Rig& r) {
    constexpr float L = LookAnimations::SKILL_LENGTH;
    constexpr float HIT = LookAnimations::SKILL_HIT;
    auto clip = NewClip("Skill", L, false);
    // A leap that lands on the hit.
    r.Shifts(*clip, PART_MODEL,
             {{0.0f, {0, 0, 0}},
              {0.15f, {0, -0.02f, 0}},
              {0.35f, {0, 0.28f, 0}},
              {HIT, {0, 0, 0}},
              {L, {0, 0, 0}}});
    if (r.Flags().ranged) {
        r.Turns(*clip, PART_ARM_R,
                {{0.0f, {0, 0, 0}},
                 {0.35f, {-70, 0, 0}},
                 {HIT, {-5, 0, 0}},
                 {HIT + 0.1f, {16, 0, 0}},
                 {L, {0, 0, 0}}});
        r.Turns(*clip, PART_ARM_L,
                {{0.0f, {0, 0, 0}}, {0.35f, {-160, 0, -10}}, {HIT, {-60, 0, 0}}, {L, {0, 0, 0}}});
    } else {
        r.Turns(*clip, PART_ARM_R,
                {{0.0f, {0, 0, 0}}, {0.35f, {-170, 0, 0}}, {HIT, {-20, 0, 0}}, {L, {0, 0, 0}}});
        r.Turns(*clip, PART_ARM_L,
                {{0.0f, {0, 0, 0}}, {0.35f, {-120, 0, 0}}, {HIT, {-10, 0, -20}}, {L, {0, 0, 0}}});
    }
    r.Turns(*clip, PART_BODY,
            {{0.0f, {0, 0, 0}}, {0.35f, {-12, 0, 0}}, {HIT, {16, 0, 0}}, {L, {0, 0, 0}}});
    // The legs need no key at the end, as they are back at rest on landing.
    r.Turns(*clip, PART_LEG_L, {{0.0f, {0, 0, 0}}, {0.35f, {-30, 0, 0}}, {HIT, {0, 0, 0}}});
    r.Turns(*clip, PART_LEG_R, {{0.0f, {0, 0, 0}}, {0.35f, {20, 0, 0}}, {HIT, {0, 0, 0}}});
    Extras(r, *clip, 25.0f, 20.0f, 2);
    // The drivers that time their own skill moment would otherwise land it twice.
    if (!r.Flags().ownSkillMoment) {
        clip->AddEvent(HIT, "OnSkill");
    }
    return clip;
}

// No joint is keyed back to zero, so the clip ends in the fallen pose. The limbs arrive at 0.6,
// just as the model first reaches -88 degrees; it then rebounds to -80 and settles at 0.85.
std::shared_ptr<AnimationClip> Die(const Rig& r) {
    auto clip = NewClip("Die", 1.2f, false);
    // Knocked back, then flat on the back.
    r.Turns(*clip, PART_MODEL,
            {{0.0f, {0, 0, 0}},
             {0.12f, {8, 0, 0}},
             {0.6f, {-88, 0, 0}},
             {0.72f, {-80, 0, 0}},
             {0.85f, {-88, 0, 0}}});
    r.Turns(*clip, PART_ARM_L, {{0.0f, {0, 0, 0}}, {0.6f, {-40, 0, -70}}});
    r.Turns(*clip, PART_ARM_R, {{0.0f, {0, 0, 0}}, {0.6f, {-40, 0, 70}}});
    r.Turns(*clip, PART_HEAD, {{0.0f, {0, 0, 0}}, {0.6f, {20, 0, 14}}});
    r.Turns(*clip, PART_LEG_L, {{0.0f, {0, 0, 0}}, {0.6f, {-30, 0, -10}}});
    r.Turns(*clip, PART_LEG_R, {{0.0f, {0, 0, 0}}, {0.6f, {-10, 0, 10}}});
    r.Turns(*clip, PART_WING_L, {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, -40}}});
    r.Turns(*clip, PART_WING_R, {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, 40}}});
    return clip;
}

std::shared_ptr<AnimationClip> Victory(const Rig& r) {
    auto clip = NewClip("Victory", 0.8f, true);
    r.Bob(*clip, PART_MODEL, {0.0f, 0.2f, 0.0f});
    r.Swing(*clip, PART_ARM_L, Z, -18.0f, 0.0f, 1, {-165, 0, 0});
    // A ranged look's weapon arm already rests raised, so it is turned by 100 degrees where the
    // other arms take 165.
    r.Swing(*clip, PART_ARM_R, Z, 18.0f, 0.0f, 1, {r.Flags().ranged ? -100.0f : -165.0f, 0, 0});
    r.Swing(*clip, PART_LEG_L, X, -12.0f, 0.0f);
    r.Swing(*clip, PART_LEG_R, X, -12.0f, 0.0f);
    r.Swing(*clip, PART_HEAD, Z, 8.0f, 0.0f, 2);
    Extras(r, *clip, 30.0f, 25.0f, 2);
    return clip;
}

}  // namespace

platform::AnimatorControllerRef LookAnimations::Controller(const UnitLook& look) {
    const Rig rig(look);
    auto c = std::make_shared<platform::AnimatorController>(look.name);
    // Zero is the index of Idle in STAGE_STATES and has to agree with the default state below;
    // otherwise a stage transition would already hold at the start.
    c->AddInt(STAGE, 0);
    const std::pair<const char*, std::shared_ptr<AnimationClip>> states[] = {
        {"Idle", Idle(rig)},
        {"Move", Walk(rig, "Move", 0.7f, 28.0f, 4.0f, 0.03f)},
        {"Run", Walk(rig, "Run", 0.45f, 45.0f, 12.0f, 0.05f)},
        {"Attack", Attack(rig)},
        {"Skill", Skill(rig)},
        {"Die", Die(rig)},
        {"Victory", Victory(rig)},
    };
    for (const auto& [name, clip] : states) {
        platform::AnimatorState& state = c->AddState(name, clip);
        // "Run" is the name-driven driver's walk: it counts as stage Move.
        const std::string_view n = name;
        // The stage is the index in STAGE_STATES, so reordering that array renumbers what the
        // drivers must set. Run is not listed and gets 1 by hand. The string_view compares text,
        // where two plain char pointers would compare addresses.
        int stage = n == "Run" ? 1 : -1;
        for (size_t i = 0; i < STAGE_STATES.size(); ++i) {
            if (n == STAGE_STATES[i]) {
                stage = static_cast<int>(i);
            }
        }
        state.AddBehaviour<StageOfState>(stage);
    }
    c->SetDefaultState("Idle");
    // From every state to every other when "stage" names it; "Run" already is stage Move.
    for (const auto& [from, clip] : states) {
        for (size_t stage = 0; stage < STAGE_STATES.size(); ++stage) {
            const std::string_view to = STAGE_STATES[stage];
            // Each state ends up with five transitions, 35 in all. Without the second test, Run
            // would fade into Move as soon as stage is 1. No transition leads to Run, because
            // STAGE_STATES does not hold it.
            if (to == from || (to == "Move" && std::string_view(from) == "Run")) {
                continue;
            }
            c->AddTransition(from, std::string(to))
                .IfEquals(STAGE, static_cast<int>(stage))
                .WithDuration(FADE);
        }
    }
    return c;
}

}  // namespace looks
