#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

// One purchase group of the bottom panel: the main button that buys or upgrades a unit of
// its kind, and the buy-max button.
struct SpawnGroupUI {
    platform::Ref<platform::ui::Button> mainButton;
    platform::Ref<platform::ui::Image> coinIcon;
    platform::Ref<platform::ui::Image> videoIcon;
    platform::Ref<platform::ui::Text> costText;
    platform::Ref<platform::ui::Image> upgradeIcon;
    platform::Ref<platform::ui::Button> buyMaxButton;
    platform::Ref<platform::ui::Text> buyMaxCost;
    // The portrait of the offered level.
    platform::Ref<platform::ui::RawImage> buyMaxAvatar;
    // "MAX LV 9": the level the buy-max button offers.
    platform::Ref<platform::ui::Text> buyMaxLevel;
};
