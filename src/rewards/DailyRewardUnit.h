#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

// One cell of the gift calendar: its title, the marker of the day that is due and the tick of
// a day already taken.
class DailyRewardUnit : public platform::Component {
public:
    platform::Ref<platform::SceneObject> check;
    platform::Ref<platform::SceneObject> redDot;
    platform::Ref<platform::ui::Image> title;
    std::string activeTitleSprite;
    std::string inActiveTitleSprite;

    void SetTitleActive(bool active);
    void SetClaimed(bool claimed);
};
