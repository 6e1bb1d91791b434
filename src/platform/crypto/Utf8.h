#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace platform {

// UTF-8 text to bytes and back. Texts are held as UTF-8 in std::string, so encoding is a copy;
// decoding replaces every invalid sequence (each maximal invalid subpart) with U+FFFD.
class Utf8 {
public:
    static Bytes Encode(std::string_view text);
    static std::string Decode(const Bytes& bytes);
    static std::string Decode(std::string_view in);
};

}  // namespace platform
