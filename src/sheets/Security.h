#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Tabulix {

// The stat-sheet cipher: AES-256-CBC with a fixed key and vector and zero padding. Its key
// material is its own (entry "sheets" of the shipped security.json), apart from the save
// cipher's. A fault in that file propagates to the first caller as platform::DataError.
class Security {
public:
    static constexpr const char* SETTINGS_FILE = "security.json";
    static constexpr const char* SETTINGS_ENTRY = "sheets";

    // UTF-8 bytes, encrypted, standard Base64.
    static std::string Encrypt(std::string_view unencrypted);
    // Base64-decoded, decrypted, UTF-8-decoded. The zero padding comes back as trailing NUL
    // characters; the JSON reader skips them. Throws platform::CryptoError on bad Base64 or a
    // length that is not whole blocks.
    static std::string Decrypt(std::string_view encrypted);
    static platform::Bytes Encrypt(const platform::Bytes& buffer);
    static platform::Bytes Decrypt(const platform::Bytes& buffer);
};

}  // namespace Tabulix
