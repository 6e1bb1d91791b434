#pragma once

#include <cstdint>

#include "framework/Singleton.h"

// The end-of-level popup. Until its screen exists it remembers the result and the reward the
// level flow has just paid; the developer overlay then goes on to the next level or the retry.
class EndGamePopup : public Corvane::Singleton<EndGamePopup> {
public:
    bool IsShown() const { return shown; }
    bool IsWin() const { return isWin; }
    int64_t Reward() const { return reward; }

    void Show(bool isWin);
    void Hide();
    // What the popup does once it has opened: the next level after a win, the same level
    // again after a loss.
    void Continue();

private:
    bool shown = false;
    bool isWin = false;
    int64_t reward = 0;
};
