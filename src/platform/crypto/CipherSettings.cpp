/*
 * Loads a cipher's tables and factors from one named object of a JSON asset, checking sizes and
 * ranges on the way. The values are stored as read, with no key derived here.
 */
#include "platform/crypto/CipherSettings.h"

#include "platform/json/JsonAsset.h"

namespace platform {
namespace {

// Checks the element count before any element, so a table of the wrong length is reported as such.
Bytes ReadTable(const JsonAsset& asset, const JsonAsset::Json& object, const std::string& entry,
                const std::string& field, size_t size) {
    const JsonAsset::Json& array = asset.Array(object, entry, field);
    if (array.size() != size) {
        asset.Fail(
            entry, field,
            "must hold " + std::to_string(size) + " bytes, found " + std::to_string(array.size()));
    }
    Bytes table;
    for (size_t i = 0; i < array.size(); ++i) {
        // The type test comes first so that the numeric reads run only on integers: 255 passes,
        // 256 and 12.5 do not.
        if (!array[i].is_number_integer() || array[i].get<int64_t>() < 0 ||
            array[i].get<int64_t>() > 255) {
            // Names the exact element, for example "keyTable[3]".
            asset.Fail(entry, field + "[" + std::to_string(i) + "]", "must be an integer 0..255");
        }
        table.push_back(static_cast<uint8_t>(array[i].get<int64_t>()));
    }
    return table;
}

}  // namespace

CipherSettings CipherSettings::Read(const JsonAsset& asset, const std::string& entry) {
    const JsonAsset::Json& object = asset.Object(asset.Root(), "", entry);
    CipherSettings settings;
    settings.keyTable = ReadTable(asset, object, entry, "keyTable", 32);
    // The bounds match uint8_t; with wider ones the cast would silently drop high bits.
    settings.keyFactor = static_cast<uint8_t>(asset.IntInRange(object, entry, "keyFactor", 0, 255));
    settings.vectorTable = ReadTable(asset, object, entry, "vectorTable", 16);
    settings.vectorFactor =
        static_cast<uint8_t>(asset.IntInRange(object, entry, "vectorFactor", 0, 255));
    return settings;
}

}  // namespace platform
