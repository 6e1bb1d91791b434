#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// JSON text in the form every record is stored in: compact, keys in the order they were added
// (records add them in declaration order). Records convert through their to_json/from_json
// or adl_serializer, written against nlohmann::ordered_json.
class JsonText {
public:
    using Json = nlohmann::ordered_json;

    // No file the game reads nests deeper than 6; copying, comparing and writing a JSON value
    // recurse once per level, so a value nested thousands deep would overflow the stack.
    static constexpr int MAX_DEPTH = 16;

    static std::string Write(const Json& json);
    // The one way the game parses JSON text (assets, records, store entries, scripts, event
    // lines). Trailing NUL characters (left by zero-padded ciphers) are skipped. Throws
    // nlohmann::json::parse_error on anything else that is not one JSON value, and on arrays
    // and objects nested deeper than MAX_DEPTH (refused before any value is built).
    // `callback` sees the parser's events, as nlohmann's own parse callback does.
    static Json Parse(std::string_view text, const Json::parser_callback_t& callback = nullptr);
    // The same without the throw: nullopt where Parse would throw.
    static std::optional<Json> TryParse(std::string_view text);
    // The depth of the deepest array or object in `text`, counted without parsing it (the
    // brackets inside strings do not count). The count stops once it passes `limit`, with
    // `pastLimitAt` set to the offset of the bracket that passed it.
    static int Depth(std::string_view text, int limit = std::numeric_limits<int>::max(),
                     size_t* pastLimitAt = nullptr);

    template <class T>
    static std::string ToJson(const T& record) {
        return Write(Json(record));
    }

    template <class T>
    static T FromJson(std::string_view text) {
        return Parse(text).template get<T>();
    }

    // An integer token that fits Int exactly. A float token (1e10, 2.0), or a number outside
    // Int, throws nlohmann's type or range error: a record field is never converted with
    // wrapping or truncation.
    template <class Int>
    static Int Integer(const Json& token) {
        if (token.is_number_unsigned()) {
            auto u = token.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
                return static_cast<Int>(u);
            }
        } else if (token.is_number_integer()) {
            auto n = token.get<int64_t>();
            if (n >= static_cast<int64_t>(std::numeric_limits<Int>::min()) &&
                n <= static_cast<int64_t>(std::numeric_limits<Int>::max())) {
                return static_cast<Int>(n);
            }
        } else {
            throw Json::type_error::create(
                302, std::string("must be an integer, but is ") + token.dump(), &token);
        }
        throw Json::out_of_range::create(406, "number " + token.dump() + " does not fit", &token);
    }

    // `object[key]` read with Integer into `field`; left alone when the key is absent.
    template <class Int>
    static void ReadInteger(const Json& object, const char* key, Int& field) {
        if (auto it = object.find(key); it != object.end()) {
            field = Integer<Int>(*it);
        }
    }
};

}  // namespace platform
