#pragma once

#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace platform {

// A timeline of tweens and callbacks placed at times. It is built before it starts and
// plays its content in time order (back to front when a yoyo round runs back). Its own
// ease bends the whole timeline and is linear unless set. An incremental loop of a
// sequence restarts it, since its content has no one value to carry on from.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // Each returns false (and logs why) when the tween cannot be placed.
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(int64_t at, const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(int64_t nanos);
    bool PrependInterval(int64_t nanos);
    bool AppendCallback(Callback callback);
    bool InsertCallback(int64_t at, Callback callback);

    bool TargetsAlive() const override;
    bool IsBoundTo(const Object* object) const override;
    void Release() override;

protected:
    void Capture() override;
    void Evaluate(int64_t loop, int64_t inLoop, bool fire) override;
    void OnDeath() override;

private:
    struct Item {
        int64_t at = 0;
        std::shared_ptr<TweenCore> tween;
        Callback callback;
    };

    bool CanChange(const char* what) const;
    bool Place(int64_t at, const std::shared_ptr<TweenCore>& tween);
    // Moves the tweens to `position`, front to back or back to front, up to (not including)
    // the item at `stop` in that order.
    void MoveTweens(int64_t position, bool forward, bool fire, size_t stop);
    void Rewind();

    std::vector<Item> items_;
    int64_t lastPlacedAt_ = 0;
    int64_t lastPosition_ = -1;
    int64_t lastLoop_ = -1;
};

}  // namespace platform
