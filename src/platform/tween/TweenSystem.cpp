#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/tween/TweenCore.h"

namespace platform {

TweenSystem::TweenSystem(Engine& engine)
    : engine_(&engine),
      lastScaledNanos_(engine.time().scaledNanos()),
      lastRealNanos_(engine.time().realNanos()) {}

TweenSystem::~TweenSystem() {
    // Handles may outlive the engine; their tweens must not call into what is gone.
    for (auto& t : tweens_) {
        t->Abandon();
    }
}

Tween TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    core->SetCreatedFrame(engine_->time().frameCount());
    tweens_.push_back(core);
    return Tween(std::move(core));
}

void TweenSystem::OnTweens(Engine& engine) {
    const Time& time = engine.time();
    // Deltas from the clocks' totals, in whole nanoseconds, so nothing drifts.
    int64_t scaled = time.scaledNanos() - lastScaledNanos_;
    int64_t real = time.realNanos() - lastRealNanos_;
    lastScaledNanos_ = time.scaledNanos();
    lastRealNanos_ = time.realNanos();
    int64_t frame = time.frameCount();

    // Tweens made by callbacks land past `count`; none is removed until the sweep.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        tween->Advance(scaled, real, frame);
    }
    Sweep();
}

void TweenSystem::Sweep() {
    auto gone = [](const std::shared_ptr<TweenCore>& t) { return !t->IsAlive() || t->IsNested(); };
    for (auto& t : tweens_) {
        if (!t->IsAlive()) {
            t->Release();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), gone), tweens_.end());
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy: a completing tween's callbacks may add tweens and move the vector.
        std::shared_ptr<TweenCore> tween = tweens_[i];
        if (tween->IsAlive() && !tween->IsNested() && tween->IsBoundTo(&target)) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> tween = tweens_[i];
        if (tween->IsAlive() && !tween->IsNested()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->IsAlive() && !t->IsNested();
    }));
}

}  // namespace platform
