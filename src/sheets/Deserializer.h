#pragma once

#include <string>

#include "sheets/SerializableSet.h"

// Fills the two stat tables at the start of the game scene, from the asset or from the
// encrypted override entry of the store.
class Deserializer {
public:
    // The override is read under the key of the running app version, so an override made for
    // an older version is ignored. An override that cannot be read is logged as one error and
    // the asset's rows are used. Rows of `set` that repeat a level throw std::invalid_argument
    // (melee table first, so a melee duplicate leaves both tables unchanged).
    static void Deserialize(const SerializableSet& set);

    // "SerializableSet" + the app version, encrypted with the sheet cipher.
    static std::string OverrideKey();
};
