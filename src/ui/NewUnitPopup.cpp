#include "ui/NewUnitPopup.h"

#include <string>

#include "platform/log/Log.h"

void NewUnitPopup::Show(MonsterType t, int l) {
    // The first merge every player makes (melee level 1) is not presented.
    if (t == MonsterType::Melee && l == 1) {
        return;
    }
    type = t;
    level = l;
    shown = true;
    ++showCount;
    platform::Log::Info(std::string("New unit: ") + (t == MonsterType::Melee ? "Melee" : "Ranged") +
                        " level " + std::to_string(l + 1));
}

void NewUnitPopup::Hide() {
    shown = false;
}
