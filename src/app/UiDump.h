#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace app {

// The UI as checks read it: the screen and canvas sizes, the safe area and every element
// (path, active in hierarchy, rectangle in canvas units from the top-left, text, and
// whether a button is interactable).
nlohmann::json UiDump(platform::Engine& engine);
// Writes it as indented JSON; false, after logging an error, when the file cannot be written.
bool WriteUiDump(platform::Engine& engine, const std::filesystem::path& file);

}  // namespace app
