/*
 * Opens the cheat panel, applies its buttons to the saved player data and closes it again.
 * ChangeLevel records in needReload that the running scene no longer matches the save, and Done
 * reads that flag to choose between reloading the scene and just hiding the panel.
 */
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
    // The hidden check makes the key open the panel but not close it; closing goes through Done.
    if (engine().input().GetKey(platform::Key::Escape) && !cheatPopup->ActiveInHierarchy()) {
        cheatPopup->SetActive(true);
        needReload = false;
        ShowLevel();
    }
}

void CheatPopup::Add1BCoin() {
    UserData::Change([](UserData& data) { data.AddCoin(CHEAT_COINS); });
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
    bool changed = false;
    UserData::Change([delta, &changed](UserData& data) {
        // At level 0 a delta of -1 gives -1, so the data stays untouched and no reload is
        // requested.
        changed = data.level + delta >= 0;
        if (changed) {
            data.level += delta;
        }
        return changed;
    });
    if (!changed) {
        return;
    }
    ShowLevel();
    needReload = true;
}

void CheatPopup::ShowLevel() {
    if (levelText) {
        // The saved level counts from 0, so a stored 4 is shown as 5.
        levelText->text = std::to_string(UserData::Cache()->level + 1);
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
