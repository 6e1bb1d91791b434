// The security settings asset: any text gives both ciphers' key material of the right sizes
// or one DataError.
#include "FuzzAsset.h"
#include "platform/crypto/CipherSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAsset("security.json", data, size, [](const platform::JsonAsset& asset) {
        for (const char* entry : {"save", "sheets"}) {
            platform::CipherSettings settings = platform::CipherSettings::Read(asset, entry);
            if (settings.keyTable.size() != 32 || settings.vectorTable.size() != 16) {
                __builtin_trap();
            }
        }
    });
}
