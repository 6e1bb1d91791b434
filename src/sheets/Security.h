#pragma once

#include "platform/device/SettingsCipher.h"

namespace Tabulix {

// The stat-sheet cipher: AES-256-CBC with a fixed key and vector and zero padding. Its key
// material is its own (entry "sheets" of the shipped security.json), apart from the save
// cipher's. Decrypt gives the zero padding back as trailing NUL characters; the JSON reader
// skips them.
class Security : public platform::SettingsCipher<Security> {
public:
    static constexpr const char* SETTINGS_FILE = "security.json";
    static constexpr const char* SETTINGS_ENTRY = "sheets";
};

}  // namespace Tabulix
