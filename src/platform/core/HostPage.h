#pragma once

#include <functional>
#include <string>

namespace platform {

// What the web page around the browser build may ask of the running game. The program
// answers on every platform; only a page asks (window.mergeArena in the page's script).
class HostPage {
public:
    // The UI tree as the --dump-ui JSON text; empty until a run sets it.
    using UiDumpSource = std::function<std::string()>;
    static void SetUiDumpSource(UiDumpSource source);
    static std::string UiDump();
};

}  // namespace platform
