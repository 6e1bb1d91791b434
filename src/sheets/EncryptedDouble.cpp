/*
 * Holds a double as its 64 bits exclusive-or a key from MaskSettings and unmasks it on each read.
 * Applying the same key twice gives back the original bits, so a value must be read under the key
 * it was masked with.
 */
#include "sheets/EncryptedDouble.h"

#include "platform/core/BitCast.h"
#include "platform/core/NumberText.h"

#include "sheets/MaskSettings.h"

namespace Tabulix {
namespace {

// With a key of 0xFF, 1.0 (bits 0x3FF0000000000000) would be held as 0x3FF00000000000FF.
int64_t Mask(double value) {
    return platform::BitCast<int64_t>(value) ^ EncryptedDouble::KEY();
}

double Unmask(int64_t encryptedValue) {
    return platform::BitCast<double>(static_cast<int64_t>(encryptedValue ^ EncryptedDouble::KEY()));
}

}  // namespace

int64_t EncryptedDouble::KEY() {
    return MaskSettings::DoubleKey();
}

EncryptedDouble::EncryptedDouble() : EncryptedDouble(double{}) {}

EncryptedDouble::EncryptedDouble(double value) : encryptedValue(Mask(value)) {}

EncryptedDouble EncryptedDouble::FromEncryptedValue(int64_t encryptedValue) {
    EncryptedDouble value;
    // Overwrites the masked zero of the default constructor; going through the double constructor
    // would mask the value again.
    value.encryptedValue = encryptedValue;
    return value;
}

std::any EncryptedDouble::Decrypt() const {
    return Unmask(encryptedValue);
}

double EncryptedDouble::Decrypt(int64_t encryptedValue) {
    return Unmask(encryptedValue);
}

EncryptedDouble::operator double() const {
    return Unmask(encryptedValue);
}

std::string EncryptedDouble::ToString() const {
    // Shortest text that reads back as the same number.
    return platform::NumberText::Shortest(static_cast<double>(*this));
}

}  // namespace Tabulix
