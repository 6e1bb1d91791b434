#pragma once

#include <cstdint>

#include "sheets/EncryptedNumber.h"
#include "sheets/MaskSettings.h"

namespace Tabulix {

// A protected 32-bit float; the mask applies to its bits.
using EncryptedFloat = EncryptedNumber<float, int32_t, &MaskSettings::FloatKey>;

}  // namespace Tabulix
