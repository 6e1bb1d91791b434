#pragma once

#include <cstdint>

#include "sheets/EncryptedNumber.h"
#include "sheets/MaskSettings.h"

namespace Tabulix {

// A protected 64-bit float; the mask applies to its bits.
using EncryptedDouble = EncryptedNumber<double, int64_t, &MaskSettings::DoubleKey>;

}  // namespace Tabulix
