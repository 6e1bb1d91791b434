#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace platform {

// Standard Base64 (A-Z, a-z, 0-9, '+', '/') with '=' padding.
class Base64 {
public:
    static std::string Encode(const Bytes& data);
    // Strict: the length must be a multiple of 4, only the alphabet is allowed, and '=' only as
    // the last one or two characters. Anything else throws CryptoError saying what is wrong.
    static Bytes Decode(std::string_view text);
};

}  // namespace platform
