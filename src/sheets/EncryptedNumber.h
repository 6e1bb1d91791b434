#pragma once

#include <any>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/core/BitCast.h"
#include "platform/core/NumberText.h"

#include "sheets/EncryptedTypeJsonConverter.h"
#include "sheets/IEncryptedType.h"

namespace Tabulix {

// A protected number: only the value exclusive-or Key() is held (for a floating-point Value,
// its bits), and data files store only that. JSON carries the plain number
// (EncryptedTypeJsonConverter). Masked is the integer of Value's size.
template <class Value, class Masked, Masked (*Key)()>
class EncryptedNumber final : public IEncryptedType {
    static_assert(sizeof(Value) == sizeof(Masked) && std::is_integral_v<Masked>);

public:
    // The mask; the same for every data file made and read.
    static Masked KEY() { return Key(); }

    // Plain zero.
    EncryptedNumber() : EncryptedNumber(Value{}) {}
    explicit EncryptedNumber(Value value) : encryptedValue(Mask(value)) {}
    // Wraps an already masked value, as the asset loader reads it.
    static EncryptedNumber FromEncryptedValue(Masked encryptedValue) {
        EncryptedNumber value;
        value.encryptedValue = encryptedValue;
        return value;
    }

    std::any Decrypt() const override { return Unmask(encryptedValue); }
    static Value Decrypt(Masked encryptedValue) { return Unmask(encryptedValue); }
    // Reads as its plain value wherever one is expected, as the sheets' callers use it.
    // NOLINTNEXTLINE(google-explicit-constructor)
    operator Value() const { return Unmask(encryptedValue); }
    std::string ToString() const {
        if constexpr (std::is_integral_v<Value>) {
            return std::to_string(Unmask(encryptedValue));
        } else {
            // Shortest text that reads back as the same number.
            return platform::NumberText::Shortest(Unmask(encryptedValue));
        }
    }

    // The masked value, as the asset writer stores it.
    Masked EncryptedValue() const { return encryptedValue; }

private:
    static Masked Mask(Value value) {
        return static_cast<Masked>(platform::BitCast<Masked>(value) ^ KEY());
    }
    static Value Unmask(Masked encryptedValue) {
        return platform::BitCast<Value>(static_cast<Masked>(encryptedValue ^ KEY()));
    }

    Masked encryptedValue;
};

}  // namespace Tabulix

template <class Value, class Masked, Masked (*Key)()>
struct nlohmann::adl_serializer<Tabulix::EncryptedNumber<Value, Masked, Key>> {
    using Type = Tabulix::EncryptedNumber<Value, Masked, Key>;
    static void to_json(nlohmann::ordered_json& j, const Type& value) {
        Tabulix::EncryptedTypeJsonConverter::WriteJson(j, value);
    }
    static Type from_json(const nlohmann::ordered_json& j) {
        return Tabulix::EncryptedTypeJsonConverter::Read<Type>(j);
    }
};
