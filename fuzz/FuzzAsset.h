#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/json/DataError.h"
#include "platform/json/JsonAsset.h"

// Runs `load` on the input parsed as the asset `name`. A fault in the data must come out as a
// DataError naming the file; anything else escapes and libFuzzer reports it.
template <class Load>
int FuzzAsset(const char* name, const uint8_t* data, size_t size, Load load) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        load(platform::JsonAsset::Parse(name, text));
    } catch (const platform::DataError& e) {
        if (e.File() != name) {
            __builtin_trap();
        }
    }
    return 0;
}
