#pragma once

#include <string>
#include <vector>

#include "platform/core/Template.h"
#include "records/MonsterType.h"

// One unit template with what is known of it without copying it.
struct MonsterTemplate {
    MonsterType type = MonsterType::Melee;
    platform::TemplateRef prefab;
    // Number of looks, and so of levels: the template's arrActionControllerPrefab size.
    int levelCount = 0;
};

// The unit templates, one per kind, and the portraits per kind and level.
class MonsterResource {
public:
    std::vector<MonsterTemplate> datas;
    // Picture names, indexed by the 0-based level; the HUD takes their count as the number of
    // levels of the kind.
    std::vector<std::string> meleeAvatars;
    std::vector<std::string> rangedAvatars;

    // The first template of that kind; std::out_of_range when there is none.
    const MonsterTemplate& GetByType(MonsterType type) const;
};
