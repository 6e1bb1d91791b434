/*
 * Finds a template by scanning datas in order; the returned reference points into that vector, so
 * changing it can invalidate the reference.
 */
#include "battle/MonsterResource.h"

#include <stdexcept>
#include <string>

const MonsterTemplate& MonsterResource::GetByType(MonsterType type) const {
    for (const MonsterTemplate& t : datas) {
        if (t.type == type) {
            return t;
        }
    }
    throw std::out_of_range("no unit template of kind " + std::to_string(static_cast<int>(type)));
}
