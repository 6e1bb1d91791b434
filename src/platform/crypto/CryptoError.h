#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A cipher, digest or encoding step that cannot go on: bad Base64, a cipher text that is not a
// whole number of blocks, or an OpenSSL failure.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
