/*
 * Shows the cards of one unit kind at a time. Opening and both tab handlers end in ChooseTab,
 * which swaps the lists, restyles the tabs and rewrites the chosen list's cards from the cached
 * player record. Since the cards are refilled on each choice, a unit gained since the last opening
 * needs no notice of its own.
 */
#include "ui/CardPopup.h"

#include <algorithm>
#include <memory>

#include "platform/tween/Tweens.h"
#include "player/UserData.h"
#include "services/AudioManager.h"

namespace {

void Show(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetTab(const platform::Ref<platform::ui::Image>& tab, bool front) {
    if (!tab) {
        return;
    }
    tab->color = front ? glm::vec4(1.0f) : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    tab->transform().SetLocalScale(glm::vec3(front ? 1.0f : 0.8f));
}

}  // namespace

void CardPopup::ShowPopup() {
    AudioManager::PlayClick();
    if (popup) {
        popup->SetActive(true);
        // Reset on each opening, or a panel already at full size would have nothing to grow.
        popup->transform().SetLocalScale(glm::vec3(0.5f));
        platform::Tweens::Scale(popup->transform(), 1.0f, ANIM_TIME)
            .SetEase(platform::Ease::OutQuad);
    }
    BtnChooseWarrior();
}

void CardPopup::HidePopup() {
    AudioManager::PlayClick();
    Show(popup, false);
}

void CardPopup::BtnChooseWarrior() {
    ChooseTab(MonsterType::Melee);
}

void CardPopup::BtnChooseRanger() {
    ChooseTab(MonsterType::Ranged);
}

// Units of the other kind are skipped: melee 2, ranged 5 and melee 4 give 4 for melee.
int CardPopup::MaxLevelUnlocked(MonsterType type) {
    int highest = 0;
    if (std::shared_ptr<UserData> data = UserData::Cache()) {
        for (const MonsterIngameData& unit : data->units) {
            if (unit.type == type) {
                highest = std::max(highest, unit.level);
            }
        }
    }
    return highest;
}

void CardPopup::ChooseTab(MonsterType type) {
    AudioManager::PlayClick();
    bool melee = type == MonsterType::Melee;
    Show(listWarrior, melee);
    Show(listRanger, !melee);
    SetTab(imgTabWarrior, melee);
    SetTab(imgTabRanger, !melee);
    int maxLevelUnlocked = MaxLevelUnlocked(type);
    // The index in the chosen list is passed on as the level, so the order of the wired cards
    // matters.
    std::vector<platform::Ref<CardItem>>& cards = melee ? arrWarriorCardItem : arrRangeCardItem;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]) {
            cards[i]->SetUI(static_cast<int>(i), maxLevelUnlocked, type, true);
        }
    }
}
