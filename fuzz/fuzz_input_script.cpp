// `--input-script FILE`: whatever the file holds, the script loads or is a DataError naming
// the file; nesting of any depth included.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/InputScript.h"
#include "platform/json/DataError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const app::InputScript script = app::InputScript::FromText("script.json", text);
        (void)script;
    } catch (const platform::DataError& e) {
        if (e.File() != "script.json") {
            __builtin_trap();
        }
    }
    return 0;
}
