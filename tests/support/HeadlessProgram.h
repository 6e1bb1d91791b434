#pragma once

// The real merge-arena program run headless in a fresh data folder, for checks that drive it
// by its input script and read its UI dump.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh data folder per test, removed after.
struct HeadlessRun : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ma-tools-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    // Runs merge-arena --headless with the arguments in `dataDir` (default: the test's folder);
    // the exit code. Its console output lands in `output`.
    int Run(const std::string& arguments, const std::filesystem::path& dataDir = {}) {
        std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " MA_BINARY_DIR
                              "/merge-arena --headless --data-dir '" +
                              (dataDir.empty() ? dir : dataDir).string() +
                              "' --assets '" MA_ASSETS_DIR "' " + arguments + " > '" +
                              (dir / "out.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        output = ReadFile(dir / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;
};

// One element of a UI dump by its full path, or nullopt.
inline std::optional<nlohmann::json> Element(const nlohmann::json& dump, const std::string& path) {
    for (const auto& e : dump["elements"]) {
        if (e["path"] == path) {
            return e;
        }
    }
    return std::nullopt;
}

inline bool Active(const nlohmann::json& dump, const std::string& path) {
    std::optional<nlohmann::json> e = Element(dump, path);
    return e && (*e)["active"].get<bool>();
}

}  // namespace testsupport
