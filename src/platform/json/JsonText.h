#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// JSON text in the form every record is stored in: compact, keys in the order they were added
// (records add them in declaration order). Records convert through their to_json/from_json
// or adl_serializer, written against nlohmann::ordered_json.
class JsonText {
public:
    using Json = nlohmann::ordered_json;

    static std::string Write(const Json& json);
    // Trailing NUL characters (left by zero-padded ciphers) are skipped. Throws
    // nlohmann::json::parse_error on anything else that is not one JSON value.
    static Json Parse(std::string_view text);

    template <class T>
    static std::string ToJson(const T& record) {
        return Write(Json(record));
    }

    template <class T>
    static T FromJson(std::string_view text) {
        return Parse(text).template get<T>();
    }
};

}  // namespace platform
