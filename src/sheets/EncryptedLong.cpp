/*
 * Keeps a 64-bit integer in exclusive-or masked form and takes the mask off again on each read, so
 * the field itself never holds the plain number unless the mask is zero.
 */
#include "sheets/EncryptedLong.h"

#include "sheets/MaskSettings.h"

namespace Tabulix {
namespace {

int64_t Mask(int64_t value) {
    return value ^ EncryptedLong::KEY();
}

int64_t Unmask(int64_t encryptedValue) {
    return encryptedValue ^ EncryptedLong::KEY();
}

}  // namespace

int64_t EncryptedLong::KEY() {
    return MaskSettings::LongKey();
}

// Goes through Mask, so the field starts as KEY(); a raw 0 there would unmask to KEY() instead of
// zero.
EncryptedLong::EncryptedLong() : EncryptedLong(int64_t{}) {}

EncryptedLong::EncryptedLong(int64_t value) : encryptedValue(Mask(value)) {}

EncryptedLong EncryptedLong::FromEncryptedValue(int64_t encryptedValue) {
    EncryptedLong value;
    value.encryptedValue = encryptedValue;
    return value;
}

std::any EncryptedLong::Decrypt() const {
    return Unmask(encryptedValue);
}

int64_t EncryptedLong::Decrypt(int64_t encryptedValue) {
    return Unmask(encryptedValue);
}

EncryptedLong::operator int64_t() const {
    return Unmask(encryptedValue);
}

std::string EncryptedLong::ToString() const {
    return std::to_string(static_cast<int64_t>(*this));
}

}  // namespace Tabulix
