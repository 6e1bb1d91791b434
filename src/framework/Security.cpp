/*
 * Removes the zero padding from decrypted text and gives digests as hex; the string overloads
 * digest the UTF-8 bytes through the byte overloads.
 */
#include "framework/Security.h"

#include "platform/crypto/Digest.h"
#include "platform/crypto/Utf8.h"

namespace Corvane {

std::string Security::Decrypt(std::string_view encrypted) {
    std::string text = SettingsCipher::Decrypt(encrypted);
    // Padding is indistinguishable from NULs that ended the plaintext, so those go too; NULs
    // inside the text stay.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

std::string Security::GetMD5(const platform::Bytes& raw) {
    return platform::Digest::ToHex(platform::Digest::Md5(raw), true);
}

std::string Security::GetMD5(std::string_view input) {
    return GetMD5(platform::Utf8::Encode(input));
}

std::string Security::GetSha256(const platform::Bytes& raw) {
    return platform::Digest::ToHex(platform::Digest::Sha256(raw), true);
}

std::string Security::GetSha256(std::string_view input) {
    return GetSha256(platform::Utf8::Encode(input));
}

}  // namespace Corvane
