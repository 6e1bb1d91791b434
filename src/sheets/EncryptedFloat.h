#pragma once

#include <any>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "sheets/EncryptedTypeJsonConverter.h"
#include "sheets/IEncryptedType.h"

namespace Tabulix {

// A protected 32-bit float; the mask applies to its bits: only the masked value is held, and data
// files store only that. JSON carries the plain number (EncryptedTypeJsonConverter).
class EncryptedFloat final : public IEncryptedType {
public:
    // The mask; the same for every data file made and read.
    static int32_t KEY();

    // Plain zero.
    EncryptedFloat();
    explicit EncryptedFloat(float value);
    // Wraps an already masked value, as the asset loader reads it.
    static EncryptedFloat FromEncryptedValue(int32_t encryptedValue);

    std::any Decrypt() const override;
    static float Decrypt(int32_t encryptedValue);
    operator float() const;  // NOLINT(google-explicit-constructor)
    std::string ToString() const;

    // The masked value, as the asset writer stores it.
    int32_t EncryptedValue() const { return encryptedValue; }

private:
    int32_t encryptedValue;
};

}  // namespace Tabulix

template <>
struct nlohmann::adl_serializer<Tabulix::EncryptedFloat> {
    static void to_json(nlohmann::ordered_json& j, const Tabulix::EncryptedFloat& value) {
        Tabulix::EncryptedTypeJsonConverter::WriteJson(j, value);
    }
    static Tabulix::EncryptedFloat from_json(const nlohmann::ordered_json& j) {
        return Tabulix::EncryptedTypeJsonConverter::Read<Tabulix::EncryptedFloat>(j);
    }
};
