#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonText.h"

namespace Corvane {

// A record's JSON form: compact, public fields in declaration order. Records provide
// to_json/from_json (or an adl_serializer) for nlohmann::ordered_json.
class JsonWrapper {
public:
    template <class T>
    static std::string ToJson(const T& obj) {
        return platform::JsonText::ToJson(obj);
    }

    // Trailing NUL characters are skipped; malformed JSON throws nlohmann's error.
    template <class T>
    static T FromJson(std::string_view json) {
        return platform::JsonText::FromJson<T>(json);
    }
};

}  // namespace Corvane
