// merge-arena: the game, headless runs and the designer's tools.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/AnimationTestScene.h"
#include "app/CommandLineValues.h"
#include "app/GameLoop.h"
#include "app/LocalServices.h"
#include "app/Options.h"
#include "content/GameScenes.h"
#include "devtools/CaptureTool.h"
#include "devtools/EventsTool.h"
#include "devtools/PowerCutRun.h"
#include "devtools/RemindersTool.h"
#include "devtools/SaveCheck.h"
#include "devtools/Simulator.h"
#include "platform/core/Engine.h"
#include "platform/core/StopSignal.h"
#include "platform/device/Device.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/log/OwnFile.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"
#include "platform/time/ProcessClock.h"
#include "platform/time/UtcClock.h"
#include "player/KeptRecords.h"
#include "sheets/SheetsTool.h"

namespace {

// The exit code for a bad command line, kept apart from the 1 that a failed run returns.
constexpr int EXIT_USAGE = 2;

// Runs after cli.parse, yet throws CLI11's own ValidationError. That is a ParseError, so a bad
// size ends in the same handler, with the same kind of message and exit code, as an error found
// while parsing.
glm::ivec2 ParseWindowSize(const std::string& text) {
    std::optional<glm::ivec2> size = app::CommandLineValues::ParseWindowSize(text);
    if (!size) {
        throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, for example 540x960");
    }
    return *size;
}

// Reports a bad range the same way as ParseWindowSize, so both belong inside main's parsing try
// block.
std::pair<int, int> ParseLevelRange(const std::string& text) {
    std::optional<std::pair<int, int>> range = app::CommandLineValues::ParseLevelRange(text);
    if (!range) {
        throw CLI::ValidationError("--levels",
                                   "expected FROM..TO with 1 <= FROM <= TO, like 1..60");
    }
    return *range;
}

// The assets the program was built with, or the ones --assets names: never a folder that
// happens to sit in the working directory, since the save's cipher key is among them.
void SetUpFolders(const app::Options& o, bool createDataFolder) {
    platform::Device::SetAssetsFolder(o.assetsDir.empty()
                                          ? std::filesystem::path(MA_DEFAULT_ASSETS_DIR)
                                          : std::filesystem::path(o.assetsDir));
    if (!o.dataDir.empty()) {
        if (createDataFolder) {
            std::filesystem::create_directories(o.dataDir);
        }
        platform::Device::SetDataFolder(o.dataDir);
    }
}

int RunGame(const app::Options& o, int firstScene) {
    std::optional<platform::UtcClock::Override> utcShift;
    if (o.utcShiftSeconds != 0) {
        int64_t shift = o.utcShiftSeconds * platform::UtcClock::TICKS_PER_SECOND;
        utcShift.emplace([shift] { return platform::UtcClock::SystemTicks() + shift; });
        platform::Log::Info("UTC clock moved by " + std::to_string(o.utcShiftSeconds) + " s");
    }
    // Shared: a window run in the browser keeps it after this returns.
    auto engine = std::make_shared<platform::Engine>();
    if (o.seed) {
        engine->random().Seed(*o.seed);
    }
    app::InstallLocalServices(*engine, o);
    content::RegisterGameScenes(*engine, content::SceneOptions{.developerTools = o.developer});
    app::RegisterAnimationTestScene(*engine);
    engine->LoadScene(firstScene);
    return o.headless ? app::RunHeadless(*engine, o)
                      : app::RunWindow(engine, o, firstScene == content::LOADING_SCENE);
}

}  // namespace

// Only setting up the options can throw before the guarded part, on a programming error;
// ending there is right.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    // Start-up figures count from exec; fixed here, before anything else costs time.
    const auto started = platform::ProcessClock::Started();
    CLI::App cli{"Merge Arena: buy, merge and fight.", "merge-arena"};
    app::Options o;
    o.started = started;
    std::string windowSize = "540x960";
    cli.add_flag("--headless", o.headless, "Run without window or sound");
    cli.add_option("--data-dir", o.dataDir, "Folder of the save and logs");
    cli.add_option("--assets", o.assetsDir, "Folder of the data assets");
    cli.add_option("--frames", o.frames, "Run this many frames, then exit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Seed of the random numbers");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG");
    cli.add_option("--launch-screenshot", o.launchScreenshot,
                   "Write the launch picture, as the window showed it, to this PNG");
    cli.add_option("--window", windowSize, "Window size, WIDTHxHEIGHT");
    cli.add_flag("--gles", o.gles, "Use OpenGL ES 3.0");
    cli.add_option("--msaa", o.msaa, "MSAA samples (0 off; default: 4 on hardware GL)")
        ->check(CLI::Range(-1, 16));
    cli.add_flag("--trace-input", o.traceInput, "Log pointer presses and releases");
    cli.add_flag("--developer", o.developer,
                 "Developer tools: the cheat panel on Escape, the F1 overlay and F2-F7");
    cli.add_option("--dump-ui", o.dumpUi, "At exit, write the UI tree to this JSON file");
    cli.add_option("--input-script", o.inputScript,
                   "Feed the timed clicks, drags and keys of this JSON file");
    cli.add_option("--safe-area-top", o.safeAreaTop, "Simulate a notch of this many pixels")
        ->check(CLI::Range(0, 8192));
    // A century either way keeps the ticks far from overflowing.
    cli.add_option("--utc-shift", o.utcShiftSeconds,
                   "Move the game's UTC clock by this many seconds (rewards)")
        ->check(CLI::Range(-3'155'760'000LL, 3'155'760'000LL));
    cli.add_option("--opened-by-notification", o.openedByNotification,
                   "Start as if the player had tapped the planned reminder of this id");

    CLI::App* sheets = cli.add_subcommand("sheets", "Stat sheet tools for designers");
    sheets->require_subcommand(1);
    CLI::App* writeOverride =
        sheets->add_subcommand("write-override", "Store a plain-number override of the sheets");
    std::string overrideFile;
    writeOverride->add_option("FILE", overrideFile, "Override JSON file")
        ->required()
        ->check(CLI::ExistingFile);
    CLI::App* show = sheets->add_subcommand("show", "Print both stat tables as the game sees them");
    CLI::App* clearOverride =
        sheets->add_subcommand("clear-override", "Remove the stored override of the sheets");

    CLI::App* simulate =
        cli.add_subcommand("simulate", "Play levels headless with a simple buy-and-merge player");
    std::string levels = "1..10";
    simulate->add_option("--levels", levels, "Shown level numbers, FROM..TO")->required();
    std::string journal;
    simulate->add_option("--journal", journal,
                         "Append a line before and after each save of the record (kill test)");
    CLI::App* saveCheck = cli.add_subcommand(
        "save-check", "List the record and its kept copies; with --journal, check it after a kill");
    saveCheck->add_option("--journal", journal, "The journal of the runs")
        ->check(CLI::ExistingFile);
    CLI::App* powerCut = cli.add_subcommand(
        "power-cut", "Cut the power under the store at random writes and check every start");
    int64_t cuts = 10000;
    powerCut->add_option("--cuts", cuts, "How many power cuts")->check(CLI::PositiveNumber);
    CLI::App* capture =
        cli.add_subcommand("capture", "Write a transparent picture of every unit level");
    std::string captureDir;
    capture->add_option("--out", captureDir, "Output folder")->required();

    CLI::App* animationTest = cli.add_subcommand(
        "animation-test", "Show every unit look with buttons that play each animation");

    CLI::App* events = cli.add_subcommand("events", "Print the analytics events as a table");
    std::optional<int> eventsTail;
    events->add_option("--tail", eventsTail, "Only the last N events")->check(CLI::PositiveNumber);
    CLI::App* reminders = cli.add_subcommand("reminders", "List the planned reminders");

    // The program's flags may follow a subcommand too: merge-arena sheets show --data-dir D.
    for (CLI::App* sub : {sheets, writeOverride, show, clearOverride, simulate, capture,
                          animationTest, events, reminders, saveCheck, powerCut}) {
        sub->fallthrough();
    }

    std::pair<int, int> levelRange{1, 10};
    try {
        cli.parse(argc, argv);
        o.window = ParseWindowSize(windowSize);
        if (simulate->parsed()) {
            levelRange = ParseLevelRange(levels);
        }
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return EXIT_USAGE;
    }

    // Ctrl+C and SIGTERM end any run after its current frame; the save is durable already.
    platform::StopSignal stopSignal;
    try {
        // The tools that only read change nothing in the data folder: no folder, no log, no
        // lock, and a store opened for reading (a damaged one is reported, not moved aside).
        bool readOnlyTool =
            events->parsed() || reminders->parsed() || show->parsed() || saveCheck->parsed();
        // The power-cut run keeps its store in memory.
        bool leavesFolder = readOnlyTool || powerCut->parsed();
        SetUpFolders(o, !leavesFolder);
        std::unique_ptr<platform::LogFile> logFile;
        if (!leavesFolder && (!o.dataDir.empty() || !o.headless)) {
            logFile = std::make_unique<platform::LogFile>(
                (platform::Device::DataFolder() / "merge-arena.log").string());
        }
        platform::Log::Info("Assets from " + platform::Device::AssetsFolder().string());
        if (!leavesFolder) {
            // The caches are written below it: a folder of the game's own, not a link.
            platform::OwnFile::ReplaceLink(platform::Device::DataFolder() / "cache");
        }
        if (readOnlyTool) {
            platform::KeyValueStore::OpenOptions reading;
            reading.readOnly = true;
            platform::KeyValueStore::UseForShared(reading);
        }
        // A save in use or not writable stops the run here, before anything plays on a
        // fresh record; capture and simulate keep their own folders. One copy of the game per
        // data folder, locked before its store is opened (the open checks, may move a damaged
        // file aside and writes); the sheet tools only read or set the override, and may run
        // beside it.
        std::unique_ptr<platform::DataFolderLock> onlyCopy;
        if (powerCut->parsed()) {
            // Its store lives in memory; the data folder is not touched.
            return PowerCutRun::Main(cuts, o.seed.value_or(1), std::cout);
        }
        if (!capture->parsed() && !simulate->parsed() && !readOnlyTool) {
            if (!sheets->parsed()) {
                onlyCopy = std::make_unique<platform::DataFolderLock>(
                    platform::Device::DataFolder(), platform::KeyValueStore::DEFAULT_BUSY_TIMEOUT);
            }
            platform::KeyValueStore::Shared();
        }
        if (writeOverride->parsed()) {
            return SheetsTool::WriteOverride(overrideFile);
        }
        if (show->parsed()) {
            return SheetsTool::Show(std::cout);
        }
        if (clearOverride->parsed()) {
            return SheetsTool::ClearOverride();
        }
        if (simulate->parsed()) {
            return RunSimulate(levelRange.first, levelRange.second, o.seed.value_or(1), std::cout,
                               o.dataDir, journal);
        }
        if (capture->parsed()) {
            return RunCapture(captureDir);
        }
        if (events->parsed()) {
            return EventsTool::Run(platform::Device::DataFolder(), eventsTail, std::cout);
        }
        if (saveCheck->parsed()) {
            return SaveCheck::Run(journal, std::cout);
        }
        if (reminders->parsed()) {
            return RemindersTool::Run(platform::Device::DataFolder(), std::cout);
        }
        if (animationTest->parsed()) {
            return RunGame(o, app::ANIMATION_TEST_SCENE);
        }
        // A record set aside after a change of device identifier comes back once it reads.
        KeptRecords::RestoreIfFresh();
        return RunGame(o, content::LOADING_SCENE);
    } catch (const platform::DataError& e) {
        platform::Log::Error(e.what());
        return 1;
    } catch (const platform::StoreError& e) {
        platform::Log::Error(e.what());
        return 1;
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("Fatal: ") + e.what());
        return 1;
    }
}
