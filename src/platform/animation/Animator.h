#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorBindings.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Component.h"

namespace platform {

class AnimationSystem;

enum class AnimatorUpdateMode {
    Normal,        // scaled game time: stops when the game is paused
    UnscaledTime,  // real time: for previews shown over a paused game
};

// Plays a shared controller on the parts below its object. The AnimationSystem advances it
// once a frame while it is active and enabled; disabling it pauses it where it stands.
//
// Each update: the playing states advance and fire the events their clips cross; their
// behaviours get OnStateUpdate; then (not during a cross-fade) the first transition whose
// conditions hold starts, and a state it starts gets OnStateEnter; then the parts get their
// pose. A state gets its first OnStateUpdate on the update after its OnStateEnter.
//
// Events go to every active component of this object that is an AnimationEventReceiver.
//
// The pose is put off until a part (or anything below one) is read, written or drawn: a
// headless fight poses only the hand a shot leaves from, and the parts end up just as if
// every update had written them.
class Animator final : public Component {
public:
    Animator();
    explicit Animator(AnimatorControllerRef controller);
    ~Animator() override;

    float speed = 1.0f;  // multiplies every state's speed; below 0 counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // False writes the pose on every update (to check the put-off pose against).
    bool deferPose = true;

    // Starts over in the controller's default state with every parameter at its default.
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& Controller() const { return controller_; }

    // Unknown parameters, and parameters of another type, are warned about once per name and
    // otherwise ignored (getters answer 0 / false).
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // Switches to the state at once ("X" or "Base Layer.X"), ending any cross-fade: the states
    // playing get OnStateExit now, the new one OnStateEnter on the next update. Restarts the
    // state when it is already playing. An unknown name is warned about once and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Fades from what plays now to the state over `duration` seconds of animator time.
    void CrossFade(std::string_view stateName, float duration, float normalizedTime = 0.0f);
    bool HasState(std::string_view stateName) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The state being faded in; an empty info when there is no transition.
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return inTransition_; }

    // Advances by `deltaTime` seconds; the AnimationSystem calls this each frame. Does nothing
    // unless the animator is active and enabled.
    void Update(float deltaTime);
    // Looks the parts up again; call after rebuilding the model below this object.
    void Rebind();
    const AnimatorBindings& Bindings() const { return bindings_; }

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    class PoseWriter;
    // What a put-off pose samples: the playing state, and the one faded in (`next` >= 0).
    struct DeferredPose {
        int state = -1;
        double time = 0.0;
        int next = -1;
        double nextTime = 0.0;
        float weight = 0.0f;
    };

    struct Playback {
        int state = -1;
        double time = 0.0;  // clip seconds since the state started
        bool fresh = true;  // no update yet: its start time still counts for events
        bool entered = false;
        uint64_t enteredAt = 0;
    };
    struct Value {
        int i = 0;
        float f = 0.0f;
        bool b = false;
    };

    void ResetParameters();
    template <class T>
    void Store(T& slot, T value);
    int Parameter(std::string_view name, AnimatorParameterType type, bool forWrite) const;
    AnimatorStateInfo Info(const Playback& p) const;
    Playback Start(int state, float normalizedTime) const;
    double NormalizedTime(const Playback& p) const;

    bool StillPlaying(uint64_t generation) const;
    void Enter(Playback& p);
    void Exit(Playback& p);
    void UpdateBehaviours(Playback& p, uint64_t generation);
    void Step(double step);
    void EnterPending();
    // Moves the playback on and fires the events crossed; false when an event handler
    // changed the state or stopped this animator.
    bool Advance(Playback& p, double step, uint64_t generation);
    bool FireEvents(Playback& p, const AnimationClip& clip, bool loop, double from,
                    bool includeFrom, uint64_t generation);
    void Dispatch(const AnimationEvent& event);
    void EvaluateTransitions(double previousNormalized);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, double previous, double now) const;
    void TakeTransition(const AnimatorTransition& t);
    void SwitchTo(int state, float normalizedTime);
    void FinishTransition();
    void WritePose();
    void DeferPose();
    void WriteDeferredPose();
    void WarnOnce(std::set<std::string, std::less<>>& seen, std::string_view key,
                  const std::string& message) const;

    AnimatorControllerRef controller_;
    std::vector<Value> values_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    double fadeElapsed_ = 0.0;
    double fadeDuration_ = 0.0;
    uint64_t generation_ = 0;     // bumped by every change of the playing states
    uint64_t valuesVersion_ = 0;  // bumped by every write of a parameter
    // The last search for a transition that found none and depended on parameters alone: the
    // same state with the same parameters finds none again.
    struct NoTransition {
        int state = -1;
        uint64_t values = 0;
        size_t anyState = 0;
        size_t fromState = 0;
    };
    NoTransition noTransition_;
    AnimatorStateInfo updateInfo_;                // what UpdateBehaviours hands the behaviours
    std::vector<uint8_t> updatingStates_;         // per state: has a behaviour with OnStateUpdate
    int updating_ = 0;                            // depth of Update calls under way
    std::vector<AnimatorControllerRef> retired_;  // swapped out during an update
    const AnimatorState* updateInfoOf_ = nullptr;
    bool updateInfoInUse_ = false;
    uint64_t updates_ = 0;
    AnimatorBindings bindings_;
    std::vector<AnimatorBindings::Pose> poseA_;
    std::vector<AnimatorBindings::Pose> poseB_;
    std::shared_ptr<PoseWriter> writer_;
    DeferredPose deferred_;
    AnimationSystem* system_ = nullptr;
    mutable std::set<std::string, std::less<>> warnedParameters_;
    std::set<std::string, std::less<>> warnedStates_;
    std::set<std::string, std::less<>> warnedEvents_;
};

}  // namespace platform
