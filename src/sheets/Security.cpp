/*
 * Encrypts and decrypts stat-sheet text and raw bytes with one cipher that is built on first use
 * and then shared. The text forms wrap the byte forms, and decryption undoes the encryption steps
 * in reverse order.
 */
#include "sheets/Security.h"

#include <memory>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CipherSettings.h"
#include "platform/crypto/Utf8.h"
#include "platform/device/Device.h"
#include "platform/json/JsonAsset.h"

namespace Tabulix {
namespace {

// The shipped tables are multiplied by their factors; only the products are the key.
platform::Bytes Derive(const platform::Bytes& table, uint8_t factor) {
    platform::Bytes derived(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        // The product is kept modulo 256: a table byte of 200 with factor 3 gives 600, stored as
        // 88.
        derived[i] = static_cast<uint8_t>(table[i] * factor);
    }
    return derived;
}

platform::Aes256Cbc& Cipher() {
    // Built once; if reading the settings throws, nothing is kept and the next call tries again.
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
    // Cipher output is arbitrary bytes, so Base64 makes it storable as text.
    return platform::Base64::Encode(Encrypt(platform::Utf8::Encode(unencrypted)));
}

std::string Security::Decrypt(std::string_view encrypted) {
    return platform::Utf8::Decode(Decrypt(platform::Base64::Decode(encrypted)));
}

platform::Bytes Security::Encrypt(const platform::Bytes& buffer) {
    return Cipher().Encrypt(buffer);
}

platform::Bytes Security::Decrypt(const platform::Bytes& buffer) {
    return Cipher().Decrypt(buffer);
}

}  // namespace Tabulix
