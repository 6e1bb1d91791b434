#pragma once

#include <any>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "sheets/EncryptedTypeJsonConverter.h"
#include "sheets/IEncryptedType.h"

namespace Tabulix {

// A protected 32-bit integer: only the masked value is held, and data files store
// only that. JSON carries the plain number (EncryptedTypeJsonConverter).
class EncryptedInt final : public IEncryptedType {
public:
    // The mask; the same for every data file made and read.
    static int32_t KEY();

    // Plain zero.
    EncryptedInt();
    explicit EncryptedInt(int32_t value);
    // Wraps an already masked value, as the asset loader reads it.
    static EncryptedInt FromEncryptedValue(int32_t encryptedValue);

    std::any Decrypt() const override;
    static int32_t Decrypt(int32_t encryptedValue);
    operator int32_t() const;  // NOLINT(google-explicit-constructor)
    std::string ToString() const;

    // The masked value, as the asset writer stores it.
    int32_t EncryptedValue() const { return encryptedValue; }

private:
    int32_t encryptedValue;
};

}  // namespace Tabulix

template <>
struct nlohmann::adl_serializer<Tabulix::EncryptedInt> {
    static void to_json(nlohmann::ordered_json& j, const Tabulix::EncryptedInt& value) {
        Tabulix::EncryptedTypeJsonConverter::WriteJson(j, value);
    }
    static Tabulix::EncryptedInt from_json(const nlohmann::ordered_json& j) {
        return Tabulix::EncryptedTypeJsonConverter::Read<Tabulix::EncryptedInt>(j);
    }
};
