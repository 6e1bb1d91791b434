#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Bytes.h"

namespace platform {

// AES-256-CBC with a fixed key and vector and zero padding, so the same plaintext always gives
// the same cipher text. The key material is one entry of a shipped settings file (see
// CipherSettings); its tables are not the key: each byte is multiplied by its factor first, so
// the key never appears as such in a file. Not thread-safe, like Aes256Cbc.
class FixedKeyCipher {
public:
    // DataError on a missing or malformed file or entry.
    FixedKeyCipher(const std::filesystem::path& settingsFile, const std::string& entry);

    Bytes Encrypt(const Bytes& buffer);
    // The zero padding stays in the result.
    Bytes Decrypt(const Bytes& buffer);
    // UTF-8 bytes, encrypted, standard Base64.
    std::string EncryptText(std::string_view unencrypted);
    // Base64-decoded, decrypted, UTF-8-decoded; the zero padding comes back as trailing NUL
    // characters. CryptoError on bad Base64 or a length that is not whole blocks.
    std::string DecryptText(std::string_view encrypted);

private:
    Aes256Cbc cipher_;
};

}  // namespace platform
