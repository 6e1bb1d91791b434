#pragma once

#include <cstdint>

namespace Tabulix {

// The exclusive-or masks of the protected value types, read once from the shipped settings
// file (entry "masks" of security.json in the assets folder). Data files are made with the same
// masks, so they must never change once data is written. A missing or malformed file throws
// platform::DataError at the first use.
class MaskSettings {
public:
    static int32_t IntKey();
    static int64_t LongKey();
    static int32_t FloatKey();
    static int64_t DoubleKey();
};

}  // namespace Tabulix
