#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "records/MonsterType.h"
#include "ui/CardItem.h"

// The unit cards of one kind at a time, with a tab per kind. It always opens on the melee tab
// and keeps nothing between openings.
class CardPopup : public platform::Component {
public:
    static constexpr float ANIM_TIME = 0.2f;

    platform::Ref<platform::SceneObject> popup;
    platform::Ref<platform::SceneObject> listWarrior;
    platform::Ref<platform::SceneObject> listRanger;
    // Card i stands for level i.
    std::vector<platform::Ref<CardItem>> arrWarriorCardItem;
    std::vector<platform::Ref<CardItem>> arrRangeCardItem;
    platform::Ref<platform::ui::Image> imgTabWarrior;
    platform::Ref<platform::ui::Image> imgTabRanger;

    void ShowPopup();
    void HidePopup();
    void BtnChooseWarrior();
    void BtnChooseRanger();

    // The highest level among the cached record's saved units of that kind, 0 for none.
    static int MaxLevelUnlocked(MonsterType type);

private:
    void ChooseTab(MonsterType type);
};
