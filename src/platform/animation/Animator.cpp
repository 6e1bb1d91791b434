/*
 * Plays the states of a controller on a scene object. Update moves the clock of the current state
 * and, during a fade, of the next one, fires the clip events passed on the way, runs the state
 * behaviours, then finishes the fade or looks for a transition, and at last writes or defers the
 * pose. Handlers called on the way may play another state, swap the controller or deactivate the
 * animator: a change of what plays raises generation_, and loops that hold an older number stop. A
 * deferred pose must be settled before the controller or bindings it depends on are replaced.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

}  // namespace

// Raises valuesVersion_ only on a real change, since a new version makes EvaluateTransitions
// search again. Setting the same speed every frame therefore costs no search.
template <class T>
void Animator::Store(T& slot, T value) {
    // Equal values (0 and -0 too) decide every condition alike.
    if (!(slot == value)) {
        ++valuesVersion_;
    }
    slot = value;
}

// The pose the last update put off, written when a part's transform settles it.
class Animator::PoseWriter final : public DeferredWrite {
public:
    explicit PoseWriter(Animator& animator) : animator_(&animator) {}
    void Defer() { SetPending(true); }
    void Cancel() { SetPending(false); }

private:
    void Write() override { animator_->WriteDeferredPose(); }

    Animator* animator_;  // the writer is orphaned before its animator goes
};

// The animator is still under construction here; the writer only keeps its address.
Animator::Animator() : writer_(std::make_shared<PoseWriter>(*this)) {
    bindings_.SetDeferredWrite(writer_);
}

// The default constructor runs first because SetController already needs writer_.
Animator::Animator(AnimatorControllerRef controller) : Animator() {
    SetController(std::move(controller));
}

Animator::~Animator() {
    // The bindings share the writer, and it holds a plain pointer to this animator, so the link
    // must be cut before the animator goes.
    writer_->Orphan();
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

// --- Controller and parameters ---------------------------------------------------------

void Animator::SetController(AnimatorControllerRef controller) {
    // A pending pose names states by their number in the old controller, so it has to be written
    // while that controller and its bindings are still in place.
    writer_->Settle();
    if (controller_) {
        if (inTransition_) {
            Exit(next_);
        }
        Exit(current_);
        bindings_.ReleaseAll();
    }
    // Stops the loops further up the stack when the swap comes from a handler.
    ++generation_;
    if (updating_ > 0 && controller_) {
        retired_.push_back(std::move(controller_));
    }
    controller_ = std::move(controller);
    inTransition_ = false;
    next_ = {};
    current_ = {};
    behaviours_.clear();
    // The kept info is recognised by the address of its state, which a state of the new controller
    // could happen to share.
    updateInfoOf_ = nullptr;
    bindings_ = {};
    // The assignment above made fresh bindings, which know nothing of the writer yet.
    bindings_.SetDeferredWrite(writer_);
    if (!controller_) {
        values_.clear();
        return;
    }
    updatingStates_.clear();
    // Controllers are shared, so this animator makes behaviour objects of its own. Both lists are
    // indexed by state number and must stay as long as the controller's state list.
    for (size_t s = 0; s < controller_->StateCount(); ++s) {
        updatingStates_.push_back(controller_->State(static_cast<int>(s)).AnyBehaviourUpdates());
        auto& list = behaviours_.emplace_back();
        for (const auto& make : controller_->State(static_cast<int>(s)).behaviours) {
            list.push_back(make());
        }
    }
    ResetParameters();
    bindings_.Build(*controller_);
    if (controller_->DefaultState() >= 0) {
        // Only sets the playback up; OnStateEnter follows in the next update. Without a default
        // state nothing plays until Play or CrossFade is called.
        current_ = Start(controller_->DefaultState(), 0.0f);
    }
}

// Forgets the remembered search as well, because its state number and list sizes could match those
// of a different controller. The values follow the order of Parameters(), so one index serves
// both.
void Animator::ResetParameters() {
    ++valuesVersion_;
    noTransition_ = {};
    values_.clear();
    for (const AnimatorParameter& p : controller_->Parameters()) {
        values_.push_back({p.defaultInt, p.defaultFloat, p.defaultBool});
    }
}

void Animator::WarnOnce(std::set<std::string, std::less<>>& seen, std::string_view key,
                        const std::string& message) const {
    // insert reports true only for a key that is new to the set, so a faulty call repeated every
    // frame logs one line.
    if (seen.insert(std::string(key)).second) {
        Log::Warning(message);
    }
}

// Returns the index into values_, or -1 after a warning. Setters then change nothing and getters
// return 0 or false. Missing names and wrong types share one set, so a name is warned about once
// for either reason.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool forWrite) const {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    std::string where =
        "Animator on '" + sceneObject().Name() + "': parameter '" + std::string(name) + "'";
    if (index < 0) {
        WarnOnce(warnedParameters_, name, where + " does not exist");
        return -1;
    }
    AnimatorParameterType actual = controller_->Parameters()[static_cast<size_t>(index)].type;
    // A trigger may be read as a Bool, but writing needs the exact type: GetBool works on a
    // trigger, SetBool is refused.
    bool fits = actual == type || (!forWrite && type == AnimatorParameterType::Bool &&
                                   actual == AnimatorParameterType::Trigger);
    if (!fits) {
        WarnOnce(warnedParameters_, name, where + " is not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, true); i >= 0) {
        Store(values_[static_cast<size_t>(i)].i, value);
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, true); i >= 0) {
        Store(values_[static_cast<size_t>(i)].f, value);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, true); i >= 0) {
        Store(values_[static_cast<size_t>(i)].b, value);
    }
}

// The trigger stays set until a transition with a condition on it is taken, or until ResetTrigger
// or a new controller clears it.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0) {
        Store(values_[static_cast<size_t>(i)].b, true);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0) {
        Store(values_[static_cast<size_t>(i)].b, false);
    }
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, false);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, false);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, false);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// --- Playing states ----------------------------------------------------------------------

Animator::Playback Animator::Start(int state, float normalizedTime) const {
    Playback p;
    p.state = state;
    p.time =
        static_cast<double>(std::max(0.0f, normalizedTime)) * controller_->State(state).Length();
    return p;
}

// Time is not wrapped, so the whole part counts finished loops: 5 seconds into a 2-second state is
// 2.5.
double Animator::NormalizedTime(const Playback& p) const {
    return p.time / controller_->State(p.state).Length();
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) {
        return info;
    }
    const AnimatorState& s = controller_->State(p.state);
    info.name = s.name;
    info.tag = s.tag;
    info.normalizedTime = static_cast<float>(NormalizedTime(p));
    info.length = s.Length();
    info.speed = s.speed;
    info.loop = s.Loops();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    return inTransition_ ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::HasState(std::string_view stateName) const {
    return controller_ && controller_->FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        WarnOnce(warnedStates_, stateName,
                 "Animator on '" + sceneObject().Name() + "': state '" + std::string(stateName) +
                     "' could not be found");
        return;
    }
    SwitchTo(state, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, float normalizedTime) {
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Play(stateName, normalizedTime);  // warns
        return;
    }
    // Fading a state into itself would share its behaviours between two playbacks.
    if (duration <= 0.0f || (state == current_.state && !inTransition_)) {
        SwitchTo(state, normalizedTime);
        return;
    }
    // A new fade during a running one drops the old target at once; the current state stays as the
    // source of the new fade.
    Playback dropped = inTransition_ ? next_ : Playback{};
    ++generation_;
    next_ = Start(state, normalizedTime);
    inTransition_ = true;
    fadeElapsed_ = 0.0;
    fadeDuration_ = duration;
    // Called last, so that a behaviour that plays another state from OnStateExit acts on the new
    // fade and is not overwritten by it.
    Exit(dropped);
}

void Animator::SwitchTo(int state, float normalizedTime) {
    // Copies, because the behaviours told of the exit may call Play again and replace current_ and
    // next_.
    Playback old = current_;
    Playback oldNext = inTransition_ ? next_ : Playback{};
    ++generation_;
    inTransition_ = false;
    next_ = {};
    current_ = Start(state, normalizedTime);
    // After the switch, so that a behaviour playing another state from OnStateExit wins.
    Exit(oldNext);
    Exit(old);
}

void Animator::FinishTransition() {
    Playback old = current_;
    ++generation_;
    // Takes over the time and the entered flag too, so the state plays on without a second
    // OnStateEnter.
    current_ = next_;
    next_ = {};
    inTransition_ = false;
    Exit(old);
}

// False once something else plays or the animator is no longer active. Callers take the number
// before they call out to handlers and ask again afterwards.
bool Animator::StillPlaying(uint64_t generation) const {
    return generation == generation_ && IsActiveAndEnabled();
}

void Animator::Enter(Playback& p) {
    // Set before any behaviour runs, so that an update made from inside OnStateEnter does not
    // enter the state again.
    p.entered = true;
    // Lets UpdateBehaviours leave out OnStateUpdate in the same update as the enter.
    p.enteredAt = updates_;
    int state = p.state;
    AnimatorStateInfo info = Info(p);
    uint64_t generation = generation_;
    bindings_.RetryMissing(sceneObject());
    for (auto& b : behaviours_[static_cast<size_t>(state)]) {
        // An earlier behaviour may have played another state; the remaining ones are then not told
        // of this enter.
        if (!StillPlaying(generation)) {
            return;
        }
        engine().Guard(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, info); });
    }
}

void Animator::Exit(Playback& p) {
    // A state that was started but replaced before it was entered gets no OnStateExit.
    if (!p.entered || p.state < 0) {
        return;
    }
    p.entered = false;
    AnimatorStateInfo info = Info(p);
    // Unlike Enter, this loop does not stop when the generation changes: the state has already
    // been left, and its other behaviours still need to hear of it.
    for (auto& b : behaviours_[static_cast<size_t>(p.state)]) {
        engine().Guard(*this, "OnStateExit", [&] { b->OnStateExit(*this, info); });
    }
}

void Animator::UpdateBehaviours(Playback& p, uint64_t generation) {
    if (!p.entered || p.enteredAt == updates_) {
        return;
    }
    int state = p.state;
    const auto& list = behaviours_[static_cast<size_t>(state)];
    // Behaviours without an OnStateUpdate of their own would do nothing here.
    if (list.empty() || !updatingStates_[static_cast<size_t>(state)]) {
        return;
    }
    // Every update of every animator: the info is kept, and its names copied only when the
    // state changes. An update from inside a behaviour's update gets one of its own.
    AnimatorStateInfo own;
    const bool reuse = !updateInfoInUse_;
    AnimatorStateInfo& info = reuse ? updateInfo_ : own;
    const AnimatorState& s = controller_->State(state);
    if (!reuse || updateInfoOf_ != &s) {
        info.name = s.name;
        info.tag = s.tag;
        updateInfoOf_ = reuse ? &s : nullptr;
    }
    info.normalizedTime = static_cast<float>(NormalizedTime(p));
    info.length = s.Length();
    info.speed = s.speed;
    info.loop = s.Loops();
    updateInfoInUse_ = true;
    for (auto& b : list) {
        if (!StillPlaying(generation)) {
            break;
        }
        engine().Guard(*this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info); });
    }
    // Only the call that took the shared info gives it back. A nested call leaves the mark set, as
    // the outer loop is still handing that info to its behaviours.
    updateInfoInUse_ = !reuse;
}

// --- Update ------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    if (!controller_ || current_.state < 0 || !IsActiveAndEnabled()) {
        return;
    }
    // Handlers may swap the controller; SetController keeps this one alive until the update
    // is done (without a shared count bumped on every update of every animator).
    struct Updating {
        Animator& animator;
        // Counted rather than flagged, since a handler may call Update again; only the outermost
        // one lets go of the retired controllers.
        explicit Updating(Animator& a) : animator(a) { ++animator.updating_; }
        ~Updating() {
            if (--animator.updating_ == 0) {
                animator.retired_.clear();
            }
        }
    } updating(*this);
    ++updates_;
    bindings_.Repair(sceneObject());
    // Negative delta times and speeds count as 0, so playback can pause but not run backwards. A
    // delta of 0.02 at speed 2 gives a step of 0.04 seconds.
    double step = static_cast<double>(std::max(0.0f, deltaTime)) * std::max(0.0f, speed);
    Step(step);
    // Asked again because handlers in the step may have deactivated the animator or taken its
    // controller away.
    if (IsActiveAndEnabled() && controller_ && current_.state >= 0) {
        if (deferPose && bindings_.CanDefer()) {
            DeferPose();
        } else {
            WritePose();
        }
    }
}

void Animator::Step(double step) {
    // Taken before EnterPending, so that a state played from OnStateEnter ends this step and gets
    // its first advance in the next update.
    uint64_t generation = generation_;
    EnterPending();
    if (!StillPlaying(generation)) {
        return;
    }
    // Kept from before the advance, so that an exit time passed within this step can be noticed.
    double previous = NormalizedTime(current_);
    if (!Advance(current_, step, generation)) {
        return;
    }
    if (inTransition_ && !Advance(next_, step, generation)) {
        return;
    }
    UpdateBehaviours(current_, generation);
    if (inTransition_) {
        UpdateBehaviours(next_, generation);
    }
    if (!StillPlaying(generation)) {
        return;
    }
    if (inTransition_) {
        // The fade runs on the animator's step, without the speeds of the two states. With a
        // duration of 0.25 and steps of 0.1 it ends on the third step.
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) {
            FinishTransition();
        }
    } else {
        // Transitions are looked for only while no fade runs, so they cannot interrupt one.
        EvaluateTransitions(previous);
    }
    // A state chosen in this step is entered in the same update but first advances in the next
    // one.
    EnterPending();
}

void Animator::EnterPending() {
    uint64_t generation = generation_;
    if (!current_.entered) {
        Enter(current_);
    }
    if (inTransition_ && !next_.entered && StillPlaying(generation)) {
        Enter(next_);
    }
}

// Returns false when a handler switched or stopped playback, in which case the caller must drop
// the rest of the step.
bool Animator::Advance(Playback& p, double step, uint64_t generation) {
    const AnimatorState& state = controller_->State(p.state);
    double from = p.time;
    p.time += step * std::max(0.0f, state.speed);
    // The first advance also fires events exactly at the start time. Later ones leave that point
    // out, as the step before has already covered it.
    bool includeFrom = p.fresh;
    p.fresh = false;
    // Alive until the update is done, even if a handler swaps the controller.
    const AnimationClip* clip = state.clip.get();
    if (clip == nullptr || clip->Events().empty()) {
        return true;
    }
    return FireEvents(p, *clip, state.Loops(), from, includeFrom, generation);
}

bool Animator::FireEvents(Playback& p, const AnimationClip& clip, bool loop, double from,
                          bool includeFrom, uint64_t generation) {
    const double to = p.time;
    const double length = clip.Length();
    auto due = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    // Loops that wrapped in this step each fire their events, in clip order.
    int64_t first = loop ? static_cast<int64_t>(std::floor(from / length)) : 0;
    int64_t last = loop ? static_cast<int64_t>(std::floor(to / length)) : 0;
    for (int64_t k = first; k <= last; ++k) {
        double base = static_cast<double>(k) * length;
        for (const AnimationEvent& event : clip.Events()) {
            double at = base + event.time;
            if (!due(at)) {
                continue;
            }
            Dispatch(event);
            if (StillPlaying(generation)) {
                continue;
            }
            // With a changed generation, p may already hold another playback, so its time is left
            // alone.
            if (generation == generation_) {
                // Stopped, not switched: pause right after this event, so that the rest of
                // the step fires once the animator runs again.
                p.time = at;
            }
            return false;
        }
    }
    return true;
}

void Animator::Dispatch(const AnimationEvent& event) {
    SceneObject& owner = sceneObject();
    bool received = false;
    // Handlers may add components; those wait for the next event.
    size_t count = owner.ComponentCount();
    // The saved count keeps out components added by handlers; the live count guards the index when
    // handlers remove some.
    for (size_t i = 0; i < count && i < owner.ComponentCount(); ++i) {
        Component& c = owner.ComponentAt(i);
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(&c);
        if (receiver == nullptr || !c.IsActiveAndEnabled()) {
            continue;
        }
        // One that throws knew the event all the same: its error is logged, not a warning.
        bool handled = true;
        engine().Guard(c, "OnAnimationEvent", [&] { handled = receiver->OnAnimationEvent(event); });
        // Receivers after the first that knows the event are still called.
        received = received || handled;
    }
    if (!received) {
        WarnOnce(warnedEvents_, event.functionName,
                 "AnimationEvent '" + event.functionName + "' on '" + owner.Name() +
                     "' has no receiver");
    }
}

// Any-state transitions go before those of the current state, and within each list the first that
// fits wins.
void Animator::EvaluateTransitions(double previous) {
    const std::vector<size_t>& any = controller_->AnyStateTransitions();
    const std::vector<size_t>& from = controller_->TransitionsFrom(current_.state);
    // A search that found nothing stays valid while state, values and list sizes are the same. The
    // sizes reveal transitions added since.
    const NoTransition key{current_.state, valuesVersion_, any.size(), from.size()};
    if (key.state == noTransition_.state && key.values == noTransition_.values &&
        key.anyState == noTransition_.anyState && key.fromState == noTransition_.fromState) {
        return;
    }
    double now = NormalizedTime(current_);
    // Exit times depend on the clock, so a search that met one is not remembered as fruitless.
    bool timed = false;
    for (size_t index : any) {
        const AnimatorTransition& t = controller_->Transition(index);
        if (t.To() == current_.state && !t.CanTransitionToSelf()) {
            continue;
        }
        timed = timed || t.ExitTime().has_value();
        if (ConditionsHold(t) && (!t.ExitTime() || ExitTimeReached(t, previous, now))) {
            TakeTransition(t);
            return;
        }
    }
    for (size_t index : from) {
        const AnimatorTransition& t = controller_->Transition(index);
        timed = timed || t.ExitTime().has_value();
        if (ConditionsHold(t) && (!t.ExitTime() || ExitTimeReached(t, previous, now))) {
            TakeTransition(t);
            return;
        }
    }
    // Exit times come round with time; conditions only change with the parameters.
    noTransition_ = timed ? NoTransition{} : key;
}

// All conditions must hold. An empty list holds too, which lets a transition depend on its exit
// time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using Mode = AnimatorCondition::Mode;
    for (const AnimatorCondition& c : t.Conditions()) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        // Greater and Less serve both number types, so the declared type picks the slot to
        // compare.
        bool isInt = controller_->Parameters()[static_cast<size_t>(c.parameter)].type ==
                     AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case Mode::Equals:
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case Mode::NotEquals:
                ok = v.i != static_cast<int>(c.threshold);
                break;
            case Mode::Greater:
                ok = isInt ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold;
                break;
            case Mode::Less:
                ok = isInt ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold;
                break;
            case Mode::If:
                ok = v.b;
                break;
            case Mode::IfNot:
                ok = !v.b;
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, double previous, double now) const {
    double exit = *t.ExitTime();
    // Here finished loops count: an exit time of 2.5 on a looping state is reached after two and a
    // half loops and stays reached.
    if (!controller_->State(current_.state).Loops() || exit >= 1.0) {
        return now >= exit;
    }
    // A looping state offers an exit time below 1 once per loop.
    double fraction = now - std::floor(now);
    // The second test catches a step that passes the point and wraps. With exit 0.75, previous 0.5
    // and now 1.25, the fraction is only 0.25, but floor(0.5) = 0 is above floor(-0.25) = -1.
    return fraction >= exit || std::floor(now - exit) > std::floor(previous - exit);
}

void Animator::TakeTransition(const AnimatorTransition& t) {
    // Triggers are used up before the switch, so one set again from OnStateExit is kept for the
    // next search.
    for (const AnimatorCondition& c : t.Conditions()) {
        if (controller_->Parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<size_t>(c.parameter)].b = false;
            ++valuesVersion_;
        }
    }
    if (t.Duration() <= 0.0f) {
        SwitchTo(t.To(), 0.0f);
        return;
    }
    // No fade can be running here, so there is no old target to exit. The current state keeps
    // playing and is exited by FinishTransition.
    ++generation_;
    next_ = Start(t.To(), 0.0f);
    inTransition_ = true;
    fadeElapsed_ = 0.0;
    fadeDuration_ = t.Duration();
}

// --- Pose --------------------------------------------------------------------------------

void Animator::WritePose() {
    // An older deferred pose must go out first, or it could later overwrite this one.
    writer_->Settle();
    bindings_.Sample(*controller_, current_.state, current_.time, poseA_);
    if (inTransition_) {
        bindings_.Sample(*controller_, next_.state, next_.time, poseB_);
        // The duration is above 0 in a fade, as shorter ones switch at once. 0.1 seconds into a
        // 0.4-second fade gives a weight of 0.25.
        float weight = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
        bindings_.Write(poseA_, &poseB_, weight);
    } else {
        bindings_.Write(poseA_, nullptr, 0.0f);
    }
}

void Animator::DeferPose() {
    // Nobody looked at the parts since the last pose: this one replaces it, so it need not
    // be computed.
    if (writer_->Pending()) {
        writer_->Cancel();
        bindings_.Skip(deferred_.state, deferred_.next);
    }
    // Numbers are saved instead of reading the playbacks later, since those may have moved on or
    // been replaced by the time the pose is written.
    deferred_.state = current_.state;
    deferred_.time = current_.time;
    // -1 tells WriteDeferredPose that there is no second pose to blend.
    deferred_.next = inTransition_ ? next_.state : -1;
    deferred_.nextTime = next_.time;
    deferred_.weight = inTransition_
                           ? static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0))
                           : 0.0f;
    writer_->Defer();
}

// Relies on controller_ still being the one the pose was deferred under, which SetController
// ensures by settling first.
void Animator::WriteDeferredPose() {
    bindings_.Sample(*controller_, deferred_.state, deferred_.time, poseA_);
    if (deferred_.next >= 0) {
        bindings_.Sample(*controller_, deferred_.next, deferred_.nextTime, poseB_);
        bindings_.Write(poseA_, &poseB_, deferred_.weight);
    } else {
        bindings_.Write(poseA_, nullptr, 0.0f);
    }
}

void Animator::Rebind() {
    bindings_.Resolve(sceneObject());
}

// --- Registration ------------------------------------------------------------------------

void Animator::OnActivate() {
    system_ = &engine().System<AnimationSystem>();
    system_->Register(*this);
}

void Animator::OnDeactivate() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
        // Cleared so that the destructor does not unregister a second time.
        system_ = nullptr;
    }
}

void Animator::OnDestroyed() {
    // The parts outlive an animator removed on its own, with the pose it gave them.
    writer_->Settle();
    writer_->Orphan();
}

}  // namespace platform
