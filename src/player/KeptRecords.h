#pragma once

#include <memory>
#include <string>
#include <vector>

class UserData;

// The player records kept aside as "<entry>.unreadable.<ticks>" copies when the live one could
// not be read (another device's tag after a change of device identifier, damage). A copy made
// on this device reads again once the identifier is back, and is then brought back at start.
class KeptRecords {
public:
    struct Copy {
        std::string key;
        // None when the copy does not read here; `problem` then says why.
        std::shared_ptr<UserData> record;
        std::string problem;
    };

    // Every kept copy, oldest first.
    static std::vector<Copy> List();
    // Nothing played beyond the first level: what a new record, or one that replaced an
    // unreadable one, holds.
    static bool IsFresh(const UserData& record);
    // At start: when the live record is fresh (or missing) and a kept copy reads with this
    // device's tag and key and holds progress, the newest such copy becomes the live record
    // again (the copy stays). Logged; false when nothing was restored.
    static bool RestoreIfFresh();
};
