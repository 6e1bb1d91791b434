// The command line's value parsers: any text is refused or gives a value in range that reads
// back the same from its own plain form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/CommandLineValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using app::CommandLineValues;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto window = CommandLineValues::ParseWindowSize(text)) {
        for (int side : {window->x, window->y}) {
            if (side < CommandLineValues::MIN_WINDOW_SIDE ||
                side > CommandLineValues::MAX_WINDOW_SIDE) {
                __builtin_trap();
            }
        }
        std::string plain = std::to_string(window->x) + "x" + std::to_string(window->y);
        if (CommandLineValues::ParseWindowSize(plain) != window) {
            __builtin_trap();
        }
    }
    if (auto range = CommandLineValues::ParseLevelRange(text)) {
        if (range->first < 1 || range->second < range->first) {
            __builtin_trap();
        }
        std::string plain = std::to_string(range->first) + ".." + std::to_string(range->second);
        if (CommandLineValues::ParseLevelRange(plain) != range) {
            __builtin_trap();
        }
    }
    return 0;
}
