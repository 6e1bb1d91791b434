#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/FixedKeyCipher.h"
#include "platform/device/Device.h"

namespace platform {

// One shared FixedKeyCipher per Owner, as static calls. Owner names its key material with
// SETTINGS_FILE (in the assets folder) and SETTINGS_ENTRY; the file is read at the first call,
// and a fault there propagates to that caller as DataError (a later call tries again).
template <class Owner>
class SettingsCipher {
public:
    // UTF-8 bytes, encrypted, standard Base64.
    static std::string Encrypt(std::string_view unencrypted) {
        return Shared().EncryptText(unencrypted);
    }
    // Base64-decoded, decrypted, UTF-8-decoded; the zero padding comes back as trailing NUL
    // characters. Throws CryptoError on bad Base64 or a length that is not whole blocks.
    static std::string Decrypt(std::string_view encrypted) {
        return Shared().DecryptText(encrypted);
    }
    static Bytes Encrypt(const Bytes& buffer) { return Shared().Encrypt(buffer); }
    // The zero padding stays in the result.
    static Bytes Decrypt(const Bytes& buffer) { return Shared().Decrypt(buffer); }

private:
    static FixedKeyCipher& Shared() {
        static FixedKeyCipher cipher(Device::AssetsFolder() / Owner::SETTINGS_FILE,
                                     Owner::SETTINGS_ENTRY);
        return cipher;
    }
};

}  // namespace platform
