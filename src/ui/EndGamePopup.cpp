#include "ui/EndGamePopup.h"

#include "battle/GameManager.h"
#include "platform/log/Log.h"
#include "player/UserData.h"
#include "ui/UIManager.h"

void EndGamePopup::Show(bool win) {
    isWin = win;
    shown = true;
    // The amount the level flow has just credited.
    reward = UserData::Cache()->GetReward(win);
    platform::Log::Info(std::string("End of level: ") + (win ? "win" : "lose") + ", reward " +
                        std::to_string(reward));
}

void EndGamePopup::Hide() {
    if (!shown) {
        return;
    }
    shown = false;
    if (platform::Ref<UIManager> ui = UIManager::I()) {
        ui->SetBotUI(true);
        ui->SetCoinAndButton();
    }
}

void EndGamePopup::Continue() {
    bool win = isWin;
    Hide();
    if (win) {
        GameManager::I()->NextLevel();
    } else {
        GameManager::I()->RetryLevel();
    }
}
