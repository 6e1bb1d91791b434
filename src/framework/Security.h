#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"
#include "platform/device/SettingsCipher.h"

namespace Corvane {

// The save cipher: AES-256-CBC with a fixed key and vector and zero padding, so the same
// plaintext always gives the same cipher text (the device tag relies on that), plus MD5 and
// SHA-256 digests as upper-case hex. Its key material is entry "save" of the shipped
// security.json; a fault there propagates to the first caller as platform::DataError.
class Security : public platform::SettingsCipher<Security> {
public:
    static constexpr const char* SETTINGS_FILE = "security.json";
    static constexpr const char* SETTINGS_ENTRY = "save";

    using SettingsCipher::Decrypt;
    using SettingsCipher::Encrypt;
    // As the shared cipher's, but with the trailing NUL characters removed.
    static std::string Decrypt(std::string_view encrypted);

    static std::string GetMD5(const platform::Bytes& raw);
    static std::string GetMD5(std::string_view input);
    static std::string GetSha256(const platform::Bytes& raw);
    static std::string GetSha256(std::string_view input);
};

}  // namespace Corvane
