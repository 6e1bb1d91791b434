// `merge-arena events` on an analytics.jsonl of any content: every line is shown or counted
// as unreadable, the tool ends with 0, and no control character reaches its output.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzFolder.h"
#include "devtools/EventsTool.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/device/Device.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("analytics-lines");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = platform::Device::DataFolder();
    {
        std::ofstream file(folder / platform::LocalAnalyticsService::EVENTS_FILE,
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::ostringstream out;
    if (EventsTool::Run(folder, 3, out) != 0) {
        __builtin_trap();
    }
    for (const char c : out.str()) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') {
            __builtin_trap();
        }
    }
    return 0;
}
