/*
 * Gathers the screen, canvas, safe area and element tree into one JSON object, which WriteUiDump
 * puts into a file and reports as a plain success or failure.
 */
#include "app/UiDump.h"

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/UISystem.h"

namespace app {

nlohmann::json UiDump(platform::Engine& engine) {
    auto& ui = engine.System<platform::ui::UISystem>();
    glm::ivec2 screen = engine.ScreenSize();
    glm::vec2 canvas = ui.CanvasSize();
    glm::vec4 safe = ui.SafeArea();
    nlohmann::json out;
    out["screen"] = {screen.x, screen.y};
    // Elements are measured in canvas units and the screen in pixels, so a reader needs both sizes
    // to convert between them.
    out["canvas"] = {canvas.x, canvas.y};
    // Window pixels: x, y of the lower-left corner (y up), width, height.
    out["safeArea"] = {safe.x, safe.y, safe.z, safe.w};
    out["elements"] = ui.DumpTree();
    return out;
}

bool WriteUiDump(platform::Engine& engine, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // A file that did not open skips building the dump and ends in the same error branch as a
    // failed write.
    if (out) {
        out << UiDump(engine).dump(2) << '\n';
    }
    if (!out) {
        platform::Log::Error("Could not write the UI dump " + file.string());
        return false;
    }
    platform::Log::Info("UI dump written to " + file.string());
    return true;
}

}  // namespace app
