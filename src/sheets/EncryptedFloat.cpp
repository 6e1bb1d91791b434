/*
 * The 32-bit counterpart of the masked double: the float's bits are held exclusive-or the key of
 * MaskSettings::FloatKey, and each read undoes it with the same key.
 */
#include "sheets/EncryptedFloat.h"

#include "platform/core/BitCast.h"
#include "platform/core/NumberText.h"

#include "sheets/MaskSettings.h"

namespace Tabulix {
namespace {

// With a key of 0xFF, 1.0f (bits 0x3F800000) would be held as 0x3F8000FF.
int32_t Mask(float value) {
    return platform::BitCast<int32_t>(value) ^ EncryptedFloat::KEY();
}

float Unmask(int32_t encryptedValue) {
    return platform::BitCast<float>(static_cast<int32_t>(encryptedValue ^ EncryptedFloat::KEY()));
}

}  // namespace

int32_t EncryptedFloat::KEY() {
    return MaskSettings::FloatKey();
}

// Zero is masked too: its bits are all 0, so the held value equals the key.
EncryptedFloat::EncryptedFloat() : EncryptedFloat(float{}) {}

EncryptedFloat::EncryptedFloat(float value) : encryptedValue(Mask(value)) {}

EncryptedFloat EncryptedFloat::FromEncryptedValue(int32_t encryptedValue) {
    EncryptedFloat value;
    value.encryptedValue = encryptedValue;
    return value;
}

// The std::any holds a float, so std::any_cast<double> on it throws std::bad_any_cast.
std::any EncryptedFloat::Decrypt() const {
    return Unmask(encryptedValue);
}

float EncryptedFloat::Decrypt(int32_t encryptedValue) {
    return Unmask(encryptedValue);
}

EncryptedFloat::operator float() const {
    return Unmask(encryptedValue);
}

std::string EncryptedFloat::ToString() const {
    // Shortest text that reads back as the same number.
    return platform::NumberText::Shortest(static_cast<float>(*this));
}

}  // namespace Tabulix
