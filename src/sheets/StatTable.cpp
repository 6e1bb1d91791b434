/*
 * Reads a row's level strictly, refusing a float such as 3.0 and a number outside 32 bits.
 */
#include "sheets/StatTable.h"

int32_t ReadSheetLevel(const nlohmann::ordered_json& row) {
    const nlohmann::ordered_json& level = row.at("level");
    if (!level.is_number_integer()) {
        throw nlohmann::ordered_json::type_error::create(
            302, std::string("level must be an integer, but is ") + level.type_name(), &level);
    }
    auto value = level.get<int64_t>();
    // Unsigned tokens are compared as uint64_t, because 18446744073709551615 read as int64_t would
    // become -1 and pass.
    if (level.is_number_unsigned() ? level.get<uint64_t>() > INT32_MAX
                                   : value < INT32_MIN || value > INT32_MAX) {
        throw nlohmann::ordered_json::out_of_range::create(
            406, "level " + level.dump() + " does not fit", &level);
    }
    return static_cast<int32_t>(value);
}
