#pragma once

#include <cstdint>

#include "sheets/EncryptedNumber.h"
#include "sheets/MaskSettings.h"

namespace Tabulix {

// A protected 32-bit integer.
using EncryptedInt = EncryptedNumber<int32_t, int32_t, &MaskSettings::IntKey>;

}  // namespace Tabulix
