#include "platform/json/JsonAsset.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/json/DataError.h"

namespace platform {

JsonAsset JsonAsset::Load(const std::filesystem::path& file) {
    std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DataError(name, "", "", "cannot open the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return JsonAsset(name, Json::parse(text.str()));
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(name, "", "", std::string("not valid JSON: ") + e.what());
    }
}

JsonAsset::JsonAsset(std::string name, Json root)
    : name_(std::move(name)), root_(std::move(root)) {}

void JsonAsset::Fail(const std::string& entry, const std::string& field,
                     const std::string& problem) const {
    throw DataError(name_, entry, field, problem);
}

const JsonAsset::Json& JsonAsset::Member(const Json& object, const std::string& entry,
                                         const std::string& field) const {
    if (!object.is_object()) {
        Fail(entry, "", "is not an object");
    }
    auto it = object.find(field);
    if (it == object.end()) {
        Fail(entry, field, "is missing");
    }
    return *it;
}

const JsonAsset::Json& JsonAsset::Object(const Json& object, const std::string& entry,
                                         const std::string& field) const {
    const Json& value = Member(object, entry, field);
    if (!value.is_object()) {
        Fail(entry, field, "must be an object");
    }
    return value;
}

const JsonAsset::Json& JsonAsset::Array(const Json& object, const std::string& entry,
                                        const std::string& field) const {
    const Json& value = Member(object, entry, field);
    if (!value.is_array()) {
        Fail(entry, field, "must be an array");
    }
    return value;
}

int64_t JsonAsset::IntInRange(const Json& object, const std::string& entry,
                              const std::string& field, int64_t min, int64_t max) const {
    const Json& value = Member(object, entry, field);
    int64_t n = 0;
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail(entry, field, "is out of range");
        }
        n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else {
        Fail(entry, field, "must be an integer, found " + value.dump());
    }
    if (n < min || n > max) {
        Fail(entry, field,
             std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return n;
}

int64_t JsonAsset::Int64(const Json& object, const std::string& entry,
                         const std::string& field) const {
    return IntInRange(object, entry, field, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max());
}

int32_t JsonAsset::Int32(const Json& object, const std::string& entry,
                         const std::string& field) const {
    return static_cast<int32_t>(IntInRange(object, entry, field,
                                           std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
}

}  // namespace platform
