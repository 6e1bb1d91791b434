/*
 * Flies each coin image through its waypoint to one shared target, then hides it. Play may be
 * called again in mid-flight, because the start places are kept and running flights are ended
 * first.
 */
#include "ui/EarnCoinFx.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void EarnCoinFx::Play() {
    // Taken only once, while the coins stand as laid out; after a flight they rest at the target,
    // which would then become their start.
    if (arrStartPos.empty()) {
        for (const auto& coin : coinImages) {
            arrStartPos.push_back(coin ? coin->transform().Position() : glm::vec3(0.0f));
        }
        tweens.assign(coinImages.size(), platform::Sequence());
    }
    for (size_t i = 0; i < coinImages.size() && i < arrPoint.size(); ++i) {
        platform::Ref<platform::SceneObject> coin = coinImages[i];
        if (!coin || !arrPoint[i] || !target) {
            continue;
        }
        if (tweens[i].IsActive()) {
            // Completing runs its last step, which hides the coin.
            tweens[i].Kill(true);
        }
        // Must come after the Kill above, whose final callback would hide the coin again.
        coin->SetActive(true);
        coin->transform().SetPosition(arrStartPos[i]);
        // Both destinations are taken now: a target that moves later does not bend a flight.
        glm::vec3 waypoint = arrPoint[i]->transform().Position();
        glm::vec3 end = target->transform().Position();
        platform::Sequence s = platform::Tweens::NewSequence();
        s.Append(platform::Tweens::Move(coin->transform(), waypoint, ANIM_TIME));
        s.Append(platform::Tweens::Move(coin->transform(), end, ANIM_TIME));
        s.AppendCallback([coin] {
            if (coin) {
                coin->SetActive(false);
            }
        });
        s.SetTarget(*coin);
        tweens[i] = s;
    }
}
