// The real program against faults from outside: a save in use or read-only, bad assets,
// signals. Each run must end with one clear message and the right exit code, and leave the
// save as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonAsset.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ScratchFolder.h"

namespace {

// What one run of the program leaves behind, filled in by RunProgram once the child has ended.
struct Result {
    // Stays -1 until the child has been waited for. A child killed by a signal gets 1000 plus the
    // signal number, which no ordinary exit code from 0 to 255 can equal.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Settings that RunProgram applies in the child after the fork, so the test process keeps its own
// environment, user and working folder from one run to the next.
struct RunOptions {
    // Signals sent before the program can react: blocked across exec, so they are pending
    // from its first instruction on.
    std::vector<int> pendingSignals;
    // Entries of the form NAME=value. SDL_AUDIODRIVER and ASAN_OPTIONS are set after these and
    // overwrite them, so an entry for either has no effect.
    std::vector<std::string> environment;
    // Run as the unprivileged user "nobody" when the test runs as root.
    bool unprivileged = false;
    // Where the program starts; empty for the test's own.
    std::filesystem::path workingFolder = {};
};

// Forks, prepares the child, replaces it with the game binary and waits for its end. Output goes
// through a file in `scratch` rather than a pipe, so a chatty run cannot stall on a full pipe
// while the parent is waiting. There is no time limit: a run that never ends hangs the test.
Result RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                  const RunOptions& options = {}) {
    auto outFile = scratch / "program-output.txt";
    sigset_t block;
    sigset_t previous;
    sigemptyset(&block);
    for (int s : options.pendingSignals) {
        sigaddset(&block, s);
    }
    // The block must be in place before the fork: the child inherits the mask, and raise() below
    // would otherwise kill it before it reaches exec. With no pending signals the set is empty and
    // the mask does not change.
    sigprocmask(SIG_BLOCK, &block, &previous);
    pid_t child = fork();
    if (child == 0) {
        // Opened before the change of user and of working folder, so neither affects where the
        // output goes or whether it can be opened.
        FILE* out = std::fopen(outFile.c_str(), "w");
        if (out == nullptr) {
            // Each failed set-up step has its own code: 96 for the working folder, 97 for the
            // output file, 98 for the change of user, 99 for exec. _exit also keeps the child from
            // running the test process's exit handlers and flushing its copied buffers.
            _exit(97);
        }
        dup2(fileno(out), 1);
        // Both descriptors share one file offset, so stdout and stderr append after each other
        // instead of overwriting.
        dup2(fileno(out), 2);
        for (const std::string& e : options.environment) {
            // putenv keeps the pointer and does not copy the text. That holds here because
            // `options` outlives the loop and exec copies the environment into the new program.
            putenv(const_cast<char*>(e.c_str()));
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // The group goes first, because a process that has given up root may no longer change it.
        // When the test does not run as root, nothing is switched and the program runs as the
        // current user.
        if (options.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(98);
        }
        if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) {
            _exit(96);
        }
        for (int s : options.pendingSignals) {
            // The signal is blocked, so raising it only marks it as pending. Both the mask and the
            // pending signal survive exec.
            raise(s);
        }
        // execv wants a null-terminated array of non-const pointers, with the program's own path
        // first by convention. The strings must stay alive until the call, hence the local
        // `program`.
        std::vector<char*> argv;
        std::string program = MA_BINARY_DIR "/merge-arena";
        argv.push_back(program.data());
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails, since a successful call does not return.
        _exit(99);
    }
    // Only the parent gets here; it takes back its old mask so that later runs and the test runner
    // see signals as before.
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    // The wait comes before the file is read, so the output is complete.
    waitpid(child, &status, 0);
    Result r;
    // For example, a program that handles SIGTERM and exits with 143 gives 143, while one that is
    // killed by it gives 1000 + 15 = 1015. Tests can thus tell an orderly stop from a sudden one.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    std::ifstream in(outFile);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(outFile);
    return r;
}

// Counts the places where `part` starts. The search resumes one character after each match, so
// overlapping matches count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Lists the direct entries only, not those of subfolders. The order of a directory iterator is
// unspecified, so the names are sorted to make two lists comparable.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own scratch folder, with the game's data folder inside it and the arguments
// for a short headless run on the shipped assets.
class CommandLineTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so scratch_ already has its path. With the
    // folder in place, a test can put a store, a lock or a link there before the first run.
    CommandLineTest() { std::filesystem::create_directories(Data()); }
    std::filesystem::path Data() const { return scratch_.Path() / "data"; }
    std::filesystem::path Store() const { return Data() / platform::KeyValueStore::FILE_NAME; }
    // The frame count is text because it goes straight into the argument list. The list is
    // returned by value, so a test can append options of its own.
    std::vector<std::string> Game(const std::string& frames = "5") const {
        return {"--headless",    "--frames", frames,       "--data-dir",
                Data().string(), "--assets", MA_ASSETS_DIR};
    }
    // A copy of the shipped assets with `file` changed by `spoil`.
    std::filesystem::path SpoiltAssets(const std::string& file,
                                       const std::function<void(std::string&)>& spoil) {
        auto folder = scratch_.Path() / "assets";
        // The copy has a fixed name and this mode reports an error on files that already exist. A
        // test that needs a second copy must first remove or rename the first.
        std::filesystem::copy(MA_ASSETS_DIR, folder, std::filesystem::copy_options::recursive);
        std::ifstream in(folder / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        spoil(text);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a program is started on it.
        std::ofstream(folder / file, std::ios::trunc) << text;
        return folder;
    }
    ScratchFolder scratch_;
};

TEST_F(CommandLineTest, ASaveInUseStopsASecondCopyWithOneMessageAndTouchesNothing) {
    {
        // The first copy, as the program holds its folder.
        platform::DataFolderLock lock(Data(), std::chrono::milliseconds(0));
        // The lock and this store live until the end of the block, so both runs below meet a
        // folder that is in use.
        platform::KeyValueStore first(Store());
        first.SetString("save", "progress");
        Result r = RunProgram(Game(), scratch_.Path());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(Count(r.output, platform::KeyValueStore::IN_USE_MESSAGE), 1u) << r.output;
        // The first copy goes on saving.
        first.SetString("save", "more progress");
        // The sheet tools may look on while the game runs.
        Result sheets =
            RunProgram({"sheets", "show", "--data-dir", Data().string(), "--assets", MA_ASSETS_DIR},
                       scratch_.Path());
        // Unlike the game, `sheets show` must succeed while the lock is held.
        EXPECT_EQ(sheets.exitCode, 0) << sheets.output;
    }
    // A second copy that took the busy store for a damaged one would have left a file with this
    // mark in its name.
    for (const std::string& name : Names(Data())) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    // Opened anew after the first store is gone, so the value comes from the file and not from the
    // memory of `first`.
    platform::KeyValueStore store(Store());
    EXPECT_EQ(store.GetString("save"), "more progress");
}

TEST_F(CommandLineTest, AReadOnlySaveStopsWithItsPathAndIsLeftAsItIs) {
    {
        platform::KeyValueStore store(Store());
        store.SetString("save", "progress");
    }
    // Taken after the store is closed and before the run, as the list that the run must leave
    // unchanged.
    std::vector<std::string> before = Names(Data());
    using std::filesystem::perms;
    // The folder loses its write right as well as the file, because in a writable folder the
    // program could still create new files beside the save.
    std::filesystem::permissions(Data(),
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::permissions(Store(),
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The output file goes to a folder "nobody" may write.
    std::filesystem::permissions(scratch_.Path(), perms::all);
    // Root ignores permission bits, so under root the run would not meet a read-only folder at all
    // without the change of user.
    Result r =
        RunProgram(Game(), scratch_.Path(),
                   RunOptions{.pendingSignals = {}, .environment = {}, .unprivileged = true});
    // The rights come back before the first check, so that the store can be opened again below and
    // the folder's contents can be deleted even if a check fails.
    std::filesystem::permissions(Data(), perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::permissions(Store(), perms::owner_read | perms::owner_write);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The single-copy lock comes first, and its file is what cannot be written.
    EXPECT_EQ(Count(r.output,
                    "the save folder " + Data().string() + " is read-only or cannot be written"),
              1u)
        << r.output;
    EXPECT_EQ(Names(Data()), before);
    platform::KeyValueStore store(Store());
    EXPECT_EQ(store.GetString("save"), "progress");
}

// Bad assets stop the start with exit 1 and one message naming file, entry and field.
TEST_F(CommandLineTest, BadAssetsStopTheStartNamingFileEntryAndField) {
    // `spoil` edits the file's text in place; `message` is what must follow directly after the
    // file's path in the output.
    struct Case {
        const char* file;
        std::function<void(std::string&)> spoil;
        std::string message;
    };
    for (const Case& c : {
             // Replaces the six characters of the first number, its comma and space with the bare
             // bracket. That takes one of 32 entries away, so the message has to report 31.
             Case{"security.json", [](std::string& t) { t.replace(t.find("[172, "), 6, "["); },
                  R"(: entry save: field "keyTable": must hold 32 bytes, found 31)"},
             Case{"units.json",
                  [](std::string& t) {
                      // Overwrites the first speed value, from its first digit up to the next
                      // comma or brace: `"speed": 2,` becomes `"speed": 1e400,`. The text is still
                      // well-formed JSON, but the number is beyond the largest double, about
                      // 1.8e308.
                      auto at = t.find("\"speed\":");
                      t.replace(t.find_first_of("0123456789", at),
                                t.find_first_of(",}", at) - t.find_first_of("0123456789", at),
                                "1e400");
                  },
                  R"(: entry units[0]: field "speed": cannot be read: )"},
         }) {
        auto assets = SpoiltAssets(c.file, c.spoil);
        Result r = RunProgram({"--headless", "--frames", "5", "--data-dir", Data().string(),
                               "--assets", assets.string()},
                              scratch_.Path());
        EXPECT_EQ(r.exitCode, 1) << c.file << "\n" << r.output;
        EXPECT_EQ(Count(r.output, (assets / c.file).string() + c.message), 1u) << r.output;
        // Clears the way for the next case, as SpoiltAssets copies to the same folder each time.
        std::filesystem::remove_all(assets);
    }
}

// The override holds a single melee level and no other sheet, so the game has to cope with levels
// and sheets that the file does not give.
TEST_F(CommandLineTest, AnOverrideWithFewLevelsPlaysAndCanBeCleared) {
    auto file = scratch_.Path() / "override.json";
    std::ofstream(file) << R"({"MeleeDatas": [{"level": 0, "hp": 777, "damage": 1}]})";
    Result write = RunProgram({"sheets", "write-override", file.string(), "--data-dir",
                               Data().string(), "--assets", MA_ASSETS_DIR},
                              scratch_.Path());
    // A fatal check: without a stored override the runs below would pass on the shipped sheets and
    // prove nothing.
    ASSERT_EQ(write.exitCode, 0) << write.output;
    Result game = RunProgram(Game("120"), scratch_.Path());
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(Count(game.output, "[error]"), 0u) << game.output;
    Result clear = RunProgram(
        {"sheets", "clear-override", "--data-dir", Data().string(), "--assets", MA_ASSETS_DIR},
        scratch_.Path());
    EXPECT_EQ(clear.exitCode, 0) << clear.output;
    EXPECT_EQ(Count(clear.output, "Removed the stat-sheet override"), 1u) << clear.output;
    // A separate run confirms that the removal reached the store and was not merely announced.
    Result show =
        RunProgram({"sheets", "show", "--data-dir", Data().string(), "--assets", MA_ASSETS_DIR},
                   scratch_.Path());
    EXPECT_EQ(Count(show.output, "override entry: none"), 1u) << show.output;
}

// A signal that is already pending when the run starts stops it after its first frame.
TEST_F(CommandLineTest, SigintAndSigtermStopRunsCleanlyAndSimulateCleansUp) {
    // The frame count is far too high to be reached, so only the signal can end this run.
    Result headless = RunProgram(
        Game("100000000"), scratch_.Path(),
        RunOptions{.pendingSignals = {SIGINT}, .environment = {}, .unprivileged = false});
    // The game ends normally, as when its window is closed; the save is durable already.
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(Count(headless.output, "Stopped by signal 2"), 1u) << headless.output;

    // TMPDIR points the simulation to an empty folder of the test's own, where anything left
    // behind is easy to see.
    auto temp = scratch_.Path() / "tmp";
    std::filesystem::create_directories(temp);
    Result simulate =
        RunProgram({"simulate", "--levels", "1..60", "--assets", MA_ASSETS_DIR}, scratch_.Path(),
                   RunOptions{.pendingSignals = {SIGTERM},
                              .environment = {"TMPDIR=" + temp.string()},
                              .unprivileged = false});
    // Here the code is 128 + 15 = 143, unlike the game's 0. Had the signal killed the process,
    // RunProgram would have returned 1015, so this also shows that the program ended by itself.
    EXPECT_EQ(simulate.exitCode, 128 + SIGTERM) << simulate.output;
    EXPECT_EQ(Count(simulate.output, "stopped by signal 15"), 1u) << simulate.output;
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the temporary data folder is left";

    // With --data-dir the folder belongs to the caller: the store must still be there afterwards,
    // and no temporary folder may be left.
    Result kept = RunProgram(
        {"simulate", "--levels", "1..1", "--data-dir", Data().string(), "--assets", MA_ASSETS_DIR},
        scratch_.Path(),
        RunOptions{.pendingSignals = {},
                   .environment = {"TMPDIR=" + temp.string()},
                   .unprivileged = false});
    EXPECT_EQ(kept.exitCode, 0) << kept.output;
    EXPECT_TRUE(std::filesystem::exists(Store()));
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// The state of a folder: every file with its size and time of change.
std::vector<std::string> Snapshot(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string();
        // Folders are listed by path alone, so a changed folder time goes unnoticed, while an
        // added or removed entry still shows.
        if (entry.is_regular_file()) {
            line += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        }
        files.push_back(line);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs each tool on a missing folder, on a folder left by a game and, for three of them, on one
// with a damaged store.
TEST_F(CommandLineTest, TheReadingToolsChangeNothingInTheDataFolder) {
    const std::vector<std::vector<std::string>> tools = {
        {"events"}, {"reminders"}, {"sheets", "show"}, {"save-check"}};
    // Takes the tool's words by value, so the shared list keeps only the command and can be used
    // with several folders.
    auto withFolder = [](std::vector<std::string> tool, const std::filesystem::path& folder) {
        for (const std::string& a : {std::string("--data-dir"), folder.string(),
                                     std::string("--assets"), std::string(MA_ASSETS_DIR)}) {
            tool.push_back(a);
        }
        return tool;
    };
    // No folder yet: none is made.
    auto missing = scratch_.Path() / "missing";
    for (const auto& tool : tools) {
        Result r = RunProgram(withFolder(tool, missing), scratch_.Path());
        EXPECT_EQ(r.exitCode, 0) << tool[0] << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(missing)) << tool[0];
    }
    // After a game: not a byte, a file or a time changes.
    ASSERT_EQ(RunProgram(Game("200"), scratch_.Path()).exitCode, 0);
    // A game of 200 frames has filled the folder by now. The snapshot stays the same for the whole
    // loop, so a change made by one tool would show in the checks of those after it too.
    std::vector<std::string> before = Snapshot(Data());
    for (const auto& tool : tools) {
        Result r = RunProgram(withFolder(tool, Data()), scratch_.Path());
        EXPECT_EQ(r.exitCode, 0) << tool[0] << "\n" << r.output;
        EXPECT_EQ(Snapshot(Data()), before) << tool[0];
    }
    // A damaged store is reported, not moved aside.
    std::filesystem::remove_all(Data());
    std::filesystem::create_directories(Data());
    // An SQLite file starts with a fixed header, which these bytes do not have, so the store
    // cannot be opened as a database.
    std::ofstream(Store(), std::ios::binary) << std::string(8192, 'x');
    before = Snapshot(Data());
    // Leaves out tools[0], `events`; the other three must fail on a store they cannot read.
    for (const auto& tool : {tools[1], tools[2], tools[3]}) {
        Result r = RunProgram(withFolder(tool, Data()), scratch_.Path());
        EXPECT_NE(r.exitCode, 0) << tool[0] << "\n" << r.output;
        EXPECT_GE(Count(r.output, "cannot read the save " + Store().string()), 1u)
            << tool[0] << "\n"
            << r.output;
        EXPECT_EQ(Snapshot(Data()), before) << tool[0];
    }
}

// The lock comes before the store: a second copy must not check, move aside or write the
// save the first copy is using.
TEST_F(CommandLineTest, ASecondCopyLeavesEvenADamagedSaveToTheFirst) {
    // The store is damaged and the folder is locked at once. The message expected below is the one
    // about use, which shows which of the two the program checks first.
    std::ofstream(Store(), std::ios::binary) << std::string(8192, 'x');
    platform::DataFolderLock lock(Data(), std::chrono::milliseconds(0));
    Result r = RunProgram(Game(), scratch_.Path());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(Count(r.output, platform::KeyValueStore::IN_USE_MESSAGE), 1u) << r.output;
    // Only its log line is added; the store is where and what it was.
    EXPECT_EQ(Names(Data()),
              (std::vector<std::string>{"merge-arena.lock", "merge-arena.log", "store.sqlite"}));
    // The list of names would not reveal a store overwritten in place, so its bytes are compared
    // as well.
    std::ifstream in(Store(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), std::string(8192, 'x'));
}

// The working folder's assets/ (here with another save key) is not the game's.
TEST_F(CommandLineTest, AnAssetsFolderInTheWorkingFolderIsNotUsed) {
    // Creates a save with the shipped assets first; the later runs can read it only with the same
    // key.
    ASSERT_EQ(RunProgram({"simulate", "--levels", "1..2", "--data-dir", Data().string(), "--assets",
                          MA_ASSETS_DIR},
                         scratch_.Path())
                  .exitCode,
              0);
    auto elsewhere = scratch_.Path() / "checkout";
    std::filesystem::create_directories(elsewhere);
    auto assets = SpoiltAssets("security.json", [](std::string& t) {
        t.replace(t.find("\"keyFactor\": 37"), 16, "\"keyFactor\": 39");
    });
    // Puts the changed copy under the name `assets` in the folder where the next run starts. That
    // run gets no --assets option, so the program has to choose for itself.
    std::filesystem::rename(assets, elsewhere / "assets");
    Result r =
        RunProgram({"--headless", "--frames", "5", "--data-dir", Data().string()}, scratch_.Path(),
                   RunOptions{.pendingSignals = {},
                              .environment = {},
                              .unprivileged = false,
                              .workingFolder = elsewhere});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "Assets from " MA_ASSETS_DIR), 1u) << r.output;
    // A save read with the other key would show up here as an unreadable entry.
    EXPECT_EQ(Count(r.output, "Unreadable save entry"), 0u) << r.output;
    Result check = RunProgram({"save-check", "--data-dir", Data().string()}, scratch_.Path());
    // Levels 1 and 2 were played at the start, so the record is expected to stand at 3 and to be
    // still readable.
    EXPECT_EQ(Count(check.output, "record: reads, level 3"), 1u) << check.output;
}

TEST_F(CommandLineTest, AStoppedRunWritesItsDumpAndAScreenshotThatCannotBeWrittenFails) {
    auto dump = scratch_.Path() / "ui.json";
    std::vector<std::string> args = Game("100000000");
    args.push_back("--dump-ui");
    args.push_back(dump.string());
    // The frame count cannot be reached, so the dump has to be written on the way out of a run
    // that a signal ended.
    Result stopped = RunProgram(
        args, scratch_.Path(),
        RunOptions{.pendingSignals = {SIGTERM}, .environment = {}, .unprivileged = false});
    EXPECT_EQ(stopped.exitCode, 0) << stopped.output;
    EXPECT_TRUE(std::filesystem::exists(dump)) << stopped.output;

    // The parent folder does not exist, so writing the picture is bound to fail.
    auto shot = scratch_.Path() / "no-such-folder" / "shot.png";
    // Runs without --headless, on SDL's offscreen video driver, so a window's picture can be asked
    // for on a machine with no display.
    Result window = RunProgram({"--frames", "2", "--screenshot", shot.string(), "--data-dir",
                                Data().string(), "--assets", MA_ASSETS_DIR},
                               scratch_.Path(),
                               RunOptions{.pendingSignals = {},
                                          .environment = {"SDL_VIDEODRIVER=offscreen"},
                                          .unprivileged = false});
    EXPECT_EQ(window.exitCode, 1) << window.output;
    EXPECT_EQ(Count(window.output, "Cannot write the screenshot " + shot.string()), 1u)
        << window.output;
}

// The disk fills after the first start (a 600 KB file system of our own, in a user and mount
// namespace): the level plays on, the player is told, and the run ends with 1.
TEST_F(CommandLineTest, AFullDiskInPlayIsToldAndFailsTheRun) {
    // A trial run of the same unshare call. Where the system does not allow it, the test is
    // skipped and not failed.
    if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0) {
        GTEST_SKIP() << "no user namespaces here to mount a small file system in";
    }
    auto script = scratch_.Path() / "tutorial.json";
    // Buys a melee and a ranged unit by button, drags between two points and starts the fight at
    // frame 220, so that there is play after the disk is full.
    std::ofstream(script) << R"([{"frame": 120, "click": "MeleeGroup/mainButton"},
        {"frame": 150, "click": "RangedGroup/mainButton"}, {"frame": 180, "drag": [[-2, 2], [0, 2]]},
        {"frame": 220, "click": "startFightBtn"}])";
    auto mount = scratch_.Path() / "small";
    auto dump = scratch_.Path() / "ui.json";
    std::filesystem::create_directories(mount);
    // The shell starts this command, not RunProgram, so the two environment settings are repeated
    // here. `inside` uses it twice on the same data folder: once to create the save, once on the
    // full disk.
    std::string game = std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") +
                       MA_BINARY_DIR "/merge-arena --headless --assets " MA_ASSETS_DIR
                                     " --data-dir " +
                       (mount / "data").string();
    // 48 KB left after the first start: the journal's first frames fit, the later ones not.
    std::string inside = "mount -t tmpfs -o size=600k tmpfs " + mount.string() + " && " + game +
                         " --frames 30 >/dev/null 2>&1 && free=$(df -k --output=avail " +
                         mount.string() +
                         " | tail -1) && dd if=/dev/zero of=" + (mount / "filler").string() +
                         " bs=1k count=$((free - 48)) 2>/dev/null; " + game +
                         " --frames 1500 --input-script " + script.string() + " --dump-ui " +
                         dump.string() + " > " + (scratch_.Path() / "out.txt").string() + " 2>&1";
    // The mount vanishes with its namespace, so the script, dump and output lie outside it. Single
    // quotes leave `$(...)` to the inner shell: with 300 KB free, dd writes 300 - 48 = 252 blocks
    // of 1 KB. The semicolon before the second game makes its exit code the status of the whole
    // command.
    int status =
        std::system(("unshare --user --map-root-user --mount sh -c '" + inside + "'").c_str());
    std::ifstream in(scratch_.Path() / "out.txt");
    std::string output((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    // Equal counts mean that each failed save gave this reason. Zero on both sides would pass too,
    // so the next check asks for at least one failure.
    EXPECT_EQ(Count(output,
                    "Save of UserData failed, kept in memory: SQLite step: database or "
                    "disk is full"),
              Count(output, "Save of UserData failed"))
        << output;
    EXPECT_GT(Count(output, "Save of UserData failed"), 0u) << output;
    EXPECT_EQ(Count(output, "The last save failed (SQLite step: database or disk is full)"), 1u)
        << output;
    // The banner was up at the end, with the reason.
    std::ifstream ui(dump);
    // With exceptions off, a missing or broken dump gives a discarded value that contains nothing.
    // The check below then fails with the program's output instead of a parse error.
    nlohmann::json tree = nlohmann::json::parse(ui, nullptr, false);
    ASSERT_TRUE(tree.contains("elements")) << output;
    // Stays false if the banner is absent from the dump, so a missing element fails the test just
    // as a hidden one does.
    bool shown = false;
    for (const nlohmann::json& e : tree["elements"]) {
        if (e.value("path", "") == "UI/SaveFailureBanner/panel/messageText") {
            shown = e.value("active", false);
            EXPECT_NE(e.value("text", "").find("database or disk is full"), std::string::npos)
                << e.dump();
        }
    }
    EXPECT_TRUE(shown);
}

// Links planted in the data folder: the log, the lock and the cache folder become the game's
// own again, a linked save is refused; nothing is written where a link points.
TEST_F(CommandLineTest, LinksInTheDataFolderAreReplacedOrRefused) {
    // The link targets lie outside the data folder and hold known text, so that a write through a
    // link can be detected at the end.
    auto outside = scratch_.Path() / "outside";
    std::filesystem::create_directories(outside / "folder");
    for (const char* name : {"log", "lock", "save"}) {
        std::ofstream(outside / name) << "not the game's";
    }
    std::filesystem::create_symlink(outside / "log", Data() / "merge-arena.log");
    std::filesystem::create_symlink(outside / "lock", Data() / "merge-arena.lock");
    std::filesystem::create_directory_symlink(outside / "folder", Data() / "cache");
    // The save is not linked yet: a refused save ends the start with 1, and this run must get
    // through with 0.
    Result r = RunProgram(Game(), scratch_.Path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* name : {"merge-arena.log", "merge-arena.lock", "cache"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(Data() / name)) << name;
        EXPECT_EQ(Count(r.output, (Data() / name).string() + " was a symbolic link"), 1u)
            << r.output;
    }
    // The first run created a real store, which has to go before a link can take its name.
    std::filesystem::remove(Store());
    std::filesystem::create_symlink(outside / "save", Store());
    Result linked = RunProgram(Game(), scratch_.Path());
    EXPECT_EQ(linked.exitCode, 1) << linked.output;
    EXPECT_EQ(Count(linked.output, Store().string() + " is a symbolic link"), 1u) << linked.output;
    // Checked after both runs, so it covers the replaced links as well as the refused one.
    for (const char* name : {"log", "lock", "save"}) {
        std::ifstream in(outside / name);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "not the game's") << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside / "folder"));
}

}  // namespace
