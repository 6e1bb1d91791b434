#pragma once

#include <string>

#include "platform/crypto/Bytes.h"

namespace platform {

// One-shot message digests and their hexadecimal text.
class Digest {
public:
    static Bytes Md5(const Bytes& data);
    static Bytes Sha256(const Bytes& data);
    // Two hexadecimal digits per byte, in order, no separators.
    static std::string ToHex(const Bytes& digest, bool upperCase);
};

}  // namespace platform
