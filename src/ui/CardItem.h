#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderHandles.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "records/MonsterType.h"

// The card of one unit level: name, portrait, hit points and damage. Levels above the highest
// one owned show a black silhouette and "?" for both numbers.
class CardItem : public platform::Component {
public:
    static constexpr int NAME_COUNT = 14;

    platform::Ref<platform::ui::Text> txtName;
    platform::Ref<platform::ui::RawImage> imgAvatar;  // may be absent
    platform::Ref<platform::ui::Text> txtHP;
    platform::Ref<platform::ui::Text> txtDamage;
    std::array<std::string, NAME_COUNT> warriorName{
        "Blue",       "Green Root",     "Orange Warrior",  "Black Slender",
        "Pink Skirt", "Yellow Arms",    "Hammer Ninja",    "Yellow King",
        "Cyan Root",  "Purple Warrior", "Captain Slender", "Pale Skirt",
        "Cyan Arms",  "Sword Ninja"};
    std::array<std::string, NAME_COUNT> rangerName{
        "Cat Archer",  "Frog Mage", "Red Boss",     "Raven",         "Hidden",
        "Ruby Archer", "Duck",      "Cat Bow",      "Frog Sorcerer", "Green Boss",
        "White Raven", "Hiding",    "Smily Archer", "Blue Duck"};
    bool isInitialized = false;

    // Shows a kind's level in the avatar image (scene wiring); none leaves the portrait empty.
    std::function<void(platform::ui::RawImage&, MonsterType, int)> showAvatar;

    void SetUI(int level, int maxLevelUnlocked, MonsterType type, bool cache);
};
