#pragma once

#include <cstdint>

#include "sheets/EncryptedNumber.h"
#include "sheets/MaskSettings.h"

namespace Tabulix {

// A protected 64-bit integer.
using EncryptedLong = EncryptedNumber<int64_t, int64_t, &MaskSettings::LongKey>;

}  // namespace Tabulix
