#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// A JSON data file read whole at start, with typed field access that reports faults as
// DataError naming the file, the entry and the field.
class JsonAsset {
public:
    using Json = nlohmann::ordered_json;

    // Reads and parses the file; DataError when it is missing or not JSON.
    static JsonAsset Load(const std::filesystem::path& file);
    // The same for file contents already read; `name` stands for the file in messages.
    static JsonAsset Parse(const std::string& name, std::string_view text);
    // For JSON already in memory; `name` stands for the file in messages.
    JsonAsset(std::string name, Json root);

    const std::string& Name() const { return name_; }
    const Json& Root() const { return root_; }

    // `entry` names the object in messages ("MeleeDatas[3]"); the object must be a JSON object.
    const Json& Member(const Json& object, const std::string& entry,
                       const std::string& field) const;
    const Json& Object(const Json& object, const std::string& entry,
                       const std::string& field) const;
    const Json& Array(const Json& object, const std::string& entry, const std::string& field) const;
    int64_t Int64(const Json& object, const std::string& entry, const std::string& field) const;
    int32_t Int32(const Json& object, const std::string& entry, const std::string& field) const;
    int64_t IntInRange(const Json& object, const std::string& entry, const std::string& field,
                       int64_t min, int64_t max) const;

    [[noreturn]] void Fail(const std::string& entry, const std::string& field,
                           const std::string& problem) const;

private:
    std::string name_;
    Json root_;
};

}  // namespace platform
