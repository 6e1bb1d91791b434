#include "platform/core/HostPage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

HostPage::UiDumpSource& Source() {
    static HostPage::UiDumpSource source;
    return source;
}

}  // namespace

void HostPage::SetUiDumpSource(UiDumpSource source) {
    Source() = std::move(source);
}

std::string HostPage::UiDump() {
    return Source() ? Source()() : std::string();
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// For the page's script: the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ma_dump_ui() {
    static std::string text;
    text = platform::HostPage::UiDump();
    return text.c_str();
}
#endif
