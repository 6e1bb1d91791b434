/*
 * Holds a double as its 64 bits XORed with the key from MaskSettings. Construction masks and
 * reading unmasks with the same operation, so the key has to be the same both times, or a value
 * reads back as another number.
 */
#include "sheets/EncryptedDouble.h"

#include <bit>
#include <charconv>

#include "sheets/MaskSettings.h"

namespace Tabulix {
namespace {

// bit_cast keeps the exact bit pattern, where a numeric conversion would lose the fraction.
int64_t Mask(double value) {
    return std::bit_cast<int64_t>(value) ^ EncryptedDouble::KEY();
}

double Unmask(int64_t encryptedValue) {
    return std::bit_cast<double>(static_cast<int64_t>(encryptedValue ^ EncryptedDouble::KEY()));
}

}  // namespace

int64_t EncryptedDouble::KEY() {
    return MaskSettings::DoubleKey();
}

EncryptedDouble::EncryptedDouble() : EncryptedDouble(double{}) {}

EncryptedDouble::EncryptedDouble(double value) : encryptedValue(Mask(value)) {}

// Assigns the field directly, since the public constructor would mask the value a second time.
EncryptedDouble EncryptedDouble::FromEncryptedValue(int64_t encryptedValue) {
    EncryptedDouble value;
    value.encryptedValue = encryptedValue;
    return value;
}

// The any holds a double, so any_cast has to ask for exactly that type.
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
    char text[64];
    // to_chars writes no terminating zero; result.ptr marks the end of the text.
    auto result = std::to_chars(text, text + sizeof text, static_cast<double>(*this));
    return std::string(text, result.ptr);
}

}  // namespace Tabulix
