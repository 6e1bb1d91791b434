#pragma once

#include <any>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <typeinfo>

#include "sheets/IEncryptedType.h"

namespace Tabulix {

// Reads and writes protected values as plain JSON numbers; the masked form never appears in
// JSON. The protected types route their adl_serializer here.
class EncryptedTypeJsonConverter {
public:
    using Json = nlohmann::ordered_json;

    template <class T>
    static constexpr bool CanConvert() {
        return std::is_base_of_v<IEncryptedType, T>;
    }
    static bool CanConvert(const std::type_info& type);

    // A new protected value of `objectType` made from the token, or an empty any for other
    // types. A token that is no number of that type throws nlohmann's type_error (or
    // out_of_range when it does not fit).
    static std::any ReadJson(const Json& token, const std::type_info& objectType);
    // Writes the plain value as one number; std::bad_cast when `value` boxes none of ours.
    static void WriteJson(Json& writer, const IEncryptedType& value);

    template <class T>
    static T Read(const Json& token) {
        static_assert(CanConvert<T>());
        return std::any_cast<T>(ReadJson(token, typeid(T)));
    }
};

}  // namespace Tabulix
