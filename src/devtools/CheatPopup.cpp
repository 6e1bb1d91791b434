#include "devtools/CheatPopup.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "player/UserData.h"
#include "ui/UIManager.h"

void CheatPopup::OnStart() {
    if (cheatPopup) {
        cheatPopup->SetActive(false);
    }
    ShowLevel();
}

void CheatPopup::OnUpdate() {
    if (!cheatPopup) {
        return;
    }
    if (engine().input().GetKey(platform::Key::Escape) && !cheatPopup->ActiveInHierarchy()) {
        cheatPopup->SetActive(true);
        needReload = false;
        ShowLevel();
    }
}

void CheatPopup::Add1BCoin() {
    std::shared_ptr<UserData> data = UserData::Load();
    data->AddCoin(CHEAT_COINS);
    data->Save();
    if (platform::Ref<UIManager> hud = UIManager::I()) {
        hud->SetCoinAndButton();
    }
}

void CheatPopup::IncLevel() {
    ChangeLevel(1);
}

void CheatPopup::DecLevel() {
    ChangeLevel(-1);
}

void CheatPopup::ChangeLevel(int delta) {
    std::shared_ptr<UserData> data = UserData::Load();
    if (data->level + delta < 0) {
        return;
    }
    data->level += delta;
    data->Save();
    ShowLevel();
    needReload = true;
}

void CheatPopup::ShowLevel() {
    if (levelText) {
        levelText->text = std::to_string(UserData::Load()->level + 1);
    }
}

void CheatPopup::ShowHideUI() {
    if (gameUI) {
        gameUI->SetActive(!gameUI->ActiveInHierarchy());
    }
}

void CheatPopup::ShowBattyReward() {
    if (releaseBat) {
        releaseBat();
    }
}

void CheatPopup::Done() {
    if (needReload) {
        platform::Engine& eng = engine();
        eng.LoadScene(eng.ActiveScene().Name());
        return;
    }
    if (cheatPopup) {
        cheatPopup->SetActive(false);
    }
}
