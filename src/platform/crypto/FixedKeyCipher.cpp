/*
 * Builds one AES cipher from a settings entry at construction and runs every byte and text call
 * through it.
 */
#include "platform/crypto/FixedKeyCipher.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/CipherSettings.h"
#include "platform/crypto/Utf8.h"
#include "platform/json/JsonAsset.h"

namespace platform {
namespace {

Bytes Derive(const Bytes& table, uint8_t factor) {
    Bytes derived(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        // The product is an int and the cast keeps its low eight bits: 200 * 3 = 600 is stored as
        // 88.
        derived[i] = static_cast<uint8_t>(table[i] * factor);
    }
    return derived;
}

Aes256Cbc Make(const CipherSettings& settings) {
    // Aes256Cbc can be neither copied nor moved; returning the temporary directly constructs it in
    // place inside cipher_, which a named local would not allow.
    return Aes256Cbc(Derive(settings.keyTable, settings.keyFactor),
                     Derive(settings.vectorTable, settings.vectorFactor));
}

}  // namespace

FixedKeyCipher::FixedKeyCipher(const std::filesystem::path& settingsFile, const std::string& entry)
    : cipher_(Make(CipherSettings::Read(JsonAsset::Load(settingsFile), entry))) {}

Bytes FixedKeyCipher::Encrypt(const Bytes& buffer) {
    return cipher_.Encrypt(buffer);
}

Bytes FixedKeyCipher::Decrypt(const Bytes& buffer) {
    return cipher_.Decrypt(buffer);
}

std::string FixedKeyCipher::EncryptText(std::string_view unencrypted) {
    return Base64::Encode(Encrypt(Utf8::Encode(unencrypted)));
}

std::string FixedKeyCipher::DecryptText(std::string_view encrypted) {
    return Utf8::Decode(Decrypt(Base64::Decode(encrypted)));
}

}  // namespace platform
