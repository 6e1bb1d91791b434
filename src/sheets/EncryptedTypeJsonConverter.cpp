/*
 * Converts between JSON number tokens and the four protected number types. Reading picks a branch
 * by the requested type, has ToInteger or ToFloatingPoint check the token, and wraps the plain
 * result in the protected type. Writing goes the other way: it unboxes what Decrypt returns and
 * assigns it to the JSON value. There is no shared state, and failures leave as exceptions.
 */
#include "sheets/EncryptedTypeJsonConverter.h"

#include <cmath>
#include <limits>
#include <string>
#include "platform/core/NumberText.h"

#include "sheets/EncryptedDouble.h"
#include "sheets/EncryptedFloat.h"
#include "sheets/EncryptedInt.h"
#include "sheets/EncryptedLong.h"

namespace Tabulix {
namespace {

using Json = EncryptedTypeJsonConverter::Json;

// An integer token (or a float token with an integral value) that fits Int.
template <class Int>
Int ToInteger(const Json& token) {
    // This test comes first because nlohmann's is_number_integer is also true for unsigned tokens.
    // Read as int64_t, 9223372036854775808 would turn negative and pass the 64-bit range check;
    // here it exceeds the maximum and reaches the out_of_range throw at the end.
    if (token.is_number_unsigned()) {
        auto u = token.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(u);
        }
    } else if (token.is_number_integer()) {
        auto n = token.get<int64_t>();
        if (n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max()) {
            return static_cast<Int>(n);
        }
    } else if (token.is_number_float()) {
        double d = token.get<double>();
        // 2.0 passes and 2.5 is refused; NaN is refused here too, since it never equals itself,
        // while infinity passes and fails the range test.
        if (std::trunc(d) != d) {
            throw Json::type_error::create(302, "number " + token.dump() + " is not an integer",
                                           &token);
        }
        // The upper bound is exclusive and built from the minimum, because -2^63 is exact as a
        // double while the int64_t maximum rounds up to 2^63, which would let an overflowing cast
        // through.
        if (d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
            d < -static_cast<double>(std::numeric_limits<Int>::min())) {
            return static_cast<Int>(d);
        }
    } else {
        throw Json::type_error::create(
            302, std::string("type must be number, but is ") + token.type_name(), &token);
    }
    throw Json::out_of_range::create(406, "number " + token.dump() + " does not fit", &token);
}

double ToFloatingPoint(const Json& token) {
    if (!token.is_number()) {
        throw Json::type_error::create(
            302, std::string("type must be number, but is ") + token.type_name(), &token);
    }
    return token.get<double>();
}

// A float written as a double would show its binary tail (1.1f as 1.100000023841858); the
// shortest text of the float reads back as the same float.
double FloatAsDouble(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    // For 1.1f the text is "1.1", which parses to the double 1.1; if parsing yields nothing, the
    // widened float is used.
    return platform::NumberText::ParseDouble(platform::NumberText::Shortest(value)).value_or(value);
}

}  // namespace

// Matches exact types only, unlike the template overload, which takes any class derived from
// IEncryptedType. A further protected type needs an entry here and a branch in ReadJson, or Read
// compiles and then throws std::bad_any_cast on the empty result.
bool EncryptedTypeJsonConverter::CanConvert(const std::type_info& type) {
    return type == typeid(EncryptedInt) || type == typeid(EncryptedLong) ||
           type == typeid(EncryptedFloat) || type == typeid(EncryptedDouble);
}

std::any EncryptedTypeJsonConverter::ReadJson(const Json& token, const std::type_info& objectType) {
    if (objectType == typeid(EncryptedDouble)) {
        return EncryptedDouble(ToFloatingPoint(token));
    }
    if (objectType == typeid(EncryptedFloat)) {
        return EncryptedFloat(static_cast<float>(ToFloatingPoint(token)));
    }
    if (objectType == typeid(EncryptedInt)) {
        return EncryptedInt(ToInteger<int32_t>(token));
    }
    if (objectType == typeid(EncryptedLong)) {
        return EncryptedLong(ToInteger<int64_t>(token));
    }
    return {};
}

void EncryptedTypeJsonConverter::WriteJson(Json& writer, const IEncryptedType& value) {
    std::any plain = value.Decrypt();
    // std::any matches the exact boxed type without numeric conversion, so Decrypt must box
    // precisely one of these four.
    if (plain.type() == typeid(int32_t)) {
        writer = std::any_cast<int32_t>(plain);
    } else if (plain.type() == typeid(int64_t)) {
        writer = std::any_cast<int64_t>(plain);
    } else if (plain.type() == typeid(float)) {
        writer = FloatAsDouble(std::any_cast<float>(plain));
    } else if (plain.type() == typeid(double)) {
        writer = std::any_cast<double>(plain);
    } else {
        throw std::bad_cast();
    }
}

}  // namespace Tabulix
