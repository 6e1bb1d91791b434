#pragma once

#include <any>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "sheets/EncryptedTypeJsonConverter.h"
#include "sheets/IEncryptedType.h"

namespace Tabulix {

// A protected 64-bit float; the mask applies to its bits: only the masked value is held, and data
// files store only that. JSON carries the plain number (EncryptedTypeJsonConverter).
class EncryptedDouble final : public IEncryptedType {
public:
    // The mask; the same for every data file made and read.
    static int64_t KEY();

    // Plain zero.
    EncryptedDouble();
    explicit EncryptedDouble(double value);
    // Wraps an already masked value, as the asset loader reads it.
    static EncryptedDouble FromEncryptedValue(int64_t encryptedValue);

    std::any Decrypt() const override;
    static double Decrypt(int64_t encryptedValue);
    operator double() const;  // NOLINT(google-explicit-constructor)
    std::string ToString() const;

    // The masked value, as the asset writer stores it.
    int64_t EncryptedValue() const { return encryptedValue; }

private:
    int64_t encryptedValue;
};

}  // namespace Tabulix

template <>
struct nlohmann::adl_serializer<Tabulix::EncryptedDouble> {
    static void to_json(nlohmann::ordered_json& j, const Tabulix::EncryptedDouble& value) {
        Tabulix::EncryptedTypeJsonConverter::WriteJson(j, value);
    }
    static Tabulix::EncryptedDouble from_json(const nlohmann::ordered_json& j) {
        return Tabulix::EncryptedTypeJsonConverter::Read<Tabulix::EncryptedDouble>(j);
    }
};
