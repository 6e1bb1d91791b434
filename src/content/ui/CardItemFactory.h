#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "records/MonsterType.h"

namespace platform {
class SceneObject;
}  // namespace platform

class CardItem;

namespace content::ui {

class UnitPortraits;

// One unit card (portrait, level badge, name, hit points, damage) centred at `position` in
// `parent`. `type` and `level` only fit the name's size to the name the card will show; a
// negative level fits any name.
CardItem& BuildCardItem(platform::SceneObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size, UnitPortraits& portraits, MonsterType type, int level);

}  // namespace content::ui
