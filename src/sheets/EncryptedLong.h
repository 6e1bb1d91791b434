#pragma once

#include <any>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "sheets/EncryptedTypeJsonConverter.h"
#include "sheets/IEncryptedType.h"

namespace Tabulix {

// A protected 64-bit integer: only the masked value is held, and data files store
// only that. JSON carries the plain number (EncryptedTypeJsonConverter).
class EncryptedLong final : public IEncryptedType {
public:
    // The mask; the same for every data file made and read.
    static int64_t KEY();

    // Plain zero.
    EncryptedLong();
    explicit EncryptedLong(int64_t value);
    // Wraps an already masked value, as the asset loader reads it.
    static EncryptedLong FromEncryptedValue(int64_t encryptedValue);

    std::any Decrypt() const override;
    static int64_t Decrypt(int64_t encryptedValue);
    operator int64_t() const;  // NOLINT(google-explicit-constructor)
    std::string ToString() const;

    // The masked value, as the asset writer stores it.
    int64_t EncryptedValue() const { return encryptedValue; }

private:
    int64_t encryptedValue;
};

}  // namespace Tabulix

template <>
struct nlohmann::adl_serializer<Tabulix::EncryptedLong> {
    static void to_json(nlohmann::ordered_json& j, const Tabulix::EncryptedLong& value) {
        Tabulix::EncryptedTypeJsonConverter::WriteJson(j, value);
    }
    static Tabulix::EncryptedLong from_json(const nlohmann::ordered_json& j) {
        return Tabulix::EncryptedTypeJsonConverter::Read<Tabulix::EncryptedLong>(j);
    }
};
