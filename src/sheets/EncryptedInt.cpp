/*
 * Holds an integer XORed with the key from MaskSettings and unmasks it at each read. No plain copy
 * is kept, so values masked under one key cannot be read under another.
 */
#include "sheets/EncryptedInt.h"

#include "sheets/MaskSettings.h"

namespace Tabulix {
namespace {

// XOR undoes itself: with an example key of 3, 5 is held as 6, and 6 ^ 3 gives 5 again.
int32_t Mask(int32_t value) {
    return value ^ EncryptedInt::KEY();
}

int32_t Unmask(int32_t encryptedValue) {
    return encryptedValue ^ EncryptedInt::KEY();
}

}  // namespace

int32_t EncryptedInt::KEY() {
    return MaskSettings::IntKey();
}

// Zero is masked like any other value, so a default object holds the key itself, not zero bits.
EncryptedInt::EncryptedInt() : EncryptedInt(int32_t{}) {}

EncryptedInt::EncryptedInt(int32_t value) : encryptedValue(Mask(value)) {}

// Takes the number as already masked; a plain one passed here would read back wrong.
EncryptedInt EncryptedInt::FromEncryptedValue(int32_t encryptedValue) {
    EncryptedInt value;
    value.encryptedValue = encryptedValue;
    return value;
}

std::any EncryptedInt::Decrypt() const {
    return Unmask(encryptedValue);
}

int32_t EncryptedInt::Decrypt(int32_t encryptedValue) {
    return Unmask(encryptedValue);
}

EncryptedInt::operator int32_t() const {
    return Unmask(encryptedValue);
}

std::string EncryptedInt::ToString() const {
    return std::to_string(static_cast<int32_t>(*this));
}

}  // namespace Tabulix
