/*
 * Text and byte buffers are encrypted, decrypted and hashed here. The string overloads convert at
 * the edges and hand the work to the byte overloads. Encryption and decryption share one cipher
 * object, built from the shipped settings on first use; the digests need no settings.
 */
#include "framework/Security.h"

#include <memory>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CipherSettings.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Utf8.h"
#include "platform/device/Device.h"
#include "platform/json/JsonAsset.h"

namespace Corvane {
namespace {

// The shipped tables are not the key: each byte is multiplied by a factor first, so the key
// never appears as such in a file.
platform::Bytes Derive(const platform::Bytes& table, uint8_t factor) {
    platform::Bytes derived(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        // The product is cut to its low eight bits: 200 times 3 is 600, which is stored as 88.
        derived[i] = static_cast<uint8_t>(table[i] * factor);
    }
    return derived;
}

platform::Aes256Cbc& Cipher() {
    // A static local is initialised once, even when several threads call at the same time. If
    // loading or reading throws, it stays unset and the next call tries again.
    static std::unique_ptr<platform::Aes256Cbc> cipher = [] {
        auto asset =
            platform::JsonAsset::Load(platform::Device::AssetsFolder() / Security::SETTINGS_FILE);
        auto settings = platform::CipherSettings::Read(asset, Security::SETTINGS_ENTRY);
        return std::make_unique<platform::Aes256Cbc>(
            Derive(settings.keyTable, settings.keyFactor),
            Derive(settings.vectorTable, settings.vectorFactor));
    }();
    return *cipher;
}

}  // namespace

std::string Security::Encrypt(std::string_view unencrypted) {
    return platform::Base64::Encode(Encrypt(platform::Utf8::Encode(unencrypted)));
}

std::string Security::Decrypt(std::string_view encrypted) {
    std::string text = platform::Utf8::Decode(Decrypt(platform::Base64::Decode(encrypted)));
    // Zero padding fills the last 16-byte block, so a 5-byte text comes back with 11 NULs, which
    // go here. NULs inside the text stay.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

platform::Bytes Security::Encrypt(const platform::Bytes& buffer) {
    return Cipher().Encrypt(buffer);
}

platform::Bytes Security::Decrypt(const platform::Bytes& buffer) {
    return Cipher().Decrypt(buffer);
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
