#pragma once

#include <string>

#include "sheets/SerializableSet.h"

// Fills the two stat tables at the start of the game scene, from the asset or from the
// encrypted override entry of the store.
class Deserializer {
public:
    // The override is read under the key of the running app version, so an override made for
    // an older version is ignored. Its rows replace the asset's rows of the same level; levels
    // it leaves out keep the asset's rows, so every level of the asset has a row. An override
    // that cannot be read or breaks a rule of CheckOverride is logged as one error and the
    // asset's rows are used for both tables. Rows of `set` that repeat a level throw
    // std::invalid_argument and leave both tables unchanged.
    static void Deserialize(const SerializableSet& set);

    // Throws std::invalid_argument when the game would refuse `override` over `asset`: a level
    // the asset has no row for, a level given twice, hp not positive, or damage negative.
    static void CheckOverride(const SerializableSet& asset, const SerializableSet& override);

    // "SerializableSet" + the app version, encrypted with the sheet cipher.
    static std::string OverrideKey();
};
