#pragma once

#include "battle/MonsterResource.h"
#include "content/battle/UnitCatalogue.h"

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The unit templates made from the catalogue: one per kind, named after the catalogue entry,
// with one look per level. Registers the looks with the engine first when it has none.
class UnitTemplates {
public:
    static MonsterResource Build(platform::Engine& engine, const UnitCatalogue& catalogue);
};

}  // namespace content
