/*
 * Switches one calendar cell between its looks; references left unset in the scene are skipped,
 * not required.
 */
#include "rewards/DailyRewardUnit.h"

void DailyRewardUnit::SetTitleActive(bool active) {
    if (title) {
        title->sprite = active ? activeTitleSprite : inActiveTitleSprite;
    }
    if (redDot) {
        redDot->SetActive(active);
    }
}

void DailyRewardUnit::SetClaimed(bool claimed) {
    if (check) {
        check->SetActive(claimed);
    }
}
