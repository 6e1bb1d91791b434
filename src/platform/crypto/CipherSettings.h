#pragma once

#include <cstdint>
#include <string>

#include "platform/crypto/Bytes.h"

namespace platform {

class JsonAsset;

// The shipped material of a fixed-key cipher: a stored key table and vector table, each with a
// one-byte factor. Read from a settings file so that no key sits in the code; how the tables
// turn into a key is the cipher owner's business.
struct CipherSettings {
    Bytes keyTable;
    uint8_t keyFactor = 0;
    Bytes vectorTable;
    uint8_t vectorFactor = 0;

    // Reads the object `entry` of the asset: {"keyTable": [32 bytes], "keyFactor": n,
    // "vectorTable": [16 bytes], "vectorFactor": n}. DataError on any fault.
    static CipherSettings Read(const JsonAsset& asset, const std::string& entry);
};

}  // namespace platform
