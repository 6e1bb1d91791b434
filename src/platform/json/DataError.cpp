/*
 * Joins the parts into one message, leaving out an empty entry or field: "units.json", "archer",
 * "hp" and "is missing" give units.json: entry archer: field "hp": is missing. The parts are also
 * kept for the accessors.
 */
#include "platform/json/DataError.h"

namespace platform {
namespace {

std::string Compose(const std::string& file, const std::string& entry, const std::string& field,
                    const std::string& problem) {
    std::string message = file;
    if (!entry.empty()) {
        message += ": entry " + entry;
    }
    if (!field.empty()) {
        message += ": field \"" + field + "\"";
    }
    return message + ": " + problem;
}

}  // namespace

DataError::DataError(const std::string& file, const std::string& entry, const std::string& field,
                     const std::string& problem)
    : std::runtime_error(Compose(file, entry, field, problem)),
      file_(file),
      entry_(entry),
      field_(field) {}

}  // namespace platform
