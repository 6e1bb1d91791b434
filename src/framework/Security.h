#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Corvane {

// The save cipher: AES-256-CBC with a fixed key and vector and zero padding, so the same
// plaintext always gives the same cipher text (the device tag relies on that), plus MD5 and
// SHA-256 digests as upper-case hex. The key material is read once from the shipped settings
// file (SETTINGS_FILE in the assets folder, entry SETTINGS_ENTRY); a fault there propagates
// to the first caller as platform::DataError.
class Security {
public:
    static constexpr const char* SETTINGS_FILE = "security.json";
    static constexpr const char* SETTINGS_ENTRY = "save";

    // UTF-8 bytes, encrypted, standard Base64.
    static std::string Encrypt(std::string_view unencrypted);
    // Base64-decoded, decrypted, UTF-8-decoded, trailing NUL characters removed. Throws
    // platform::CryptoError on bad Base64 or a length that is not whole blocks.
    static std::string Decrypt(std::string_view encrypted);
    static platform::Bytes Encrypt(const platform::Bytes& buffer);
    // The zero padding stays in the result.
    static platform::Bytes Decrypt(const platform::Bytes& buffer);

    static std::string GetMD5(const platform::Bytes& raw);
    static std::string GetMD5(std::string_view input);
    static std::string GetSha256(const platform::Bytes& raw);
    static std::string GetSha256(std::string_view input);
};

}  // namespace Corvane
