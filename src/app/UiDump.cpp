#include "app/UiDump.h"

#include <fstream>

#include "battle/Cell.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Log.h"
#include "platform/ui/UISystem.h"
#include "player/UserData.h"

namespace app {
namespace {

// Where each cell of the grid is on the screen (window pixels, top-left origin) and the army
// the record places there: what a check needs to drag one unit onto another by hand.
nlohmann::json Board(platform::Engine& engine) {
    nlohmann::json board;
    nlohmann::json cells = nlohmann::json::array();
    if (platform::Camera* camera = platform::Camera::Main(engine)) {
        for (int row = 0; row < Cell::HEIGHT; ++row) {
            for (int column = -Cell::WIDTH / 2; column <= Cell::WIDTH / 2; ++column) {
                std::optional<glm::vec3> p =
                    camera->WorldToScreenPoint(Cell::ToRealPos({column, row}));
                if (p) {
                    cells.push_back({{"cell", {column, row}}, {"screen", {p->x, p->y}}});
                }
            }
        }
    }
    board["cells"] = std::move(cells);
    nlohmann::json army = nlohmann::json::array();
    try {
        for (const MonsterIngameData& unit : UserData::Cache()->units) {
            army.push_back({{"cell", {unit.xzPos.x, unit.xzPos.y}},
                            {"type", unit.type == MonsterType::Melee ? "melee" : "ranged"},
                            {"level", unit.level}});
        }
    } catch (const std::exception& e) {
        platform::Log::Warning(std::string("UI dump: no army (") + e.what() + ")");
    }
    board["army"] = std::move(army);
    return board;
}

}  // namespace

nlohmann::json UiDump(platform::Engine& engine) {
    auto& ui = engine.System<platform::ui::UISystem>();
    glm::ivec2 screen = engine.ScreenSize();
    glm::vec2 canvas = ui.CanvasSize();
    glm::vec4 safe = ui.SafeArea();
    nlohmann::json out;
    out["screen"] = {screen.x, screen.y};
    out["canvas"] = {canvas.x, canvas.y};
    // Window pixels: x, y of the lower-left corner (y up), width, height.
    out["safeArea"] = {safe.x, safe.y, safe.z, safe.w};
    out["elements"] = ui.DumpTree();
    out["board"] = Board(engine);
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
