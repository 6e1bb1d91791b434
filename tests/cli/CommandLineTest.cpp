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

#include "platform/json/JsonAsset.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ScratchFolder.h"

namespace {

// Runs the built program as a child process with chosen arguments, signals, environment and user,
// then judges it by exit code, printed text and the files it leaves. RunProgram does the forking
// and collects a Result, while the fixture gives the tests a scratch folder with a data folder
// inside it. Runs within one test share that data folder through --data-dir, so what one run
// stores is there for the next. Program output is kept outside the data folder, so capturing it
// does not disturb checks on the folder's contents.
struct Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

struct RunOptions {
    // Signals sent before the program can react: blocked across exec, so they are pending
    // from its first instruction on.
    std::vector<int> pendingSignals;
    // Entries have the form NAME=value, as putenv expects.
    std::vector<std::string> environment;
    // Run as the unprivileged user "nobody" when the test runs as root.
    bool unprivileged = false;
};

Result RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                  const RunOptions& options = {}) {
    auto outFile = scratch / "program-output.txt";
    sigset_t block;
    sigset_t previous;
    sigemptyset(&block);
    for (int s : options.pendingSignals) {
        sigaddset(&block, s);
    }
    // The mask is set before fork because the child inherits it and exec keeps it. Without the
    // block, raise below would end the child before the program started.
    sigprocmask(SIG_BLOCK, &block, &previous);
    pid_t child = fork();
    if (child == 0) {
        FILE* out = std::fopen(outFile.c_str(), "w");
        if (out == nullptr) {
            // The child leaves through _exit, so it does not run the test process's exit handlers
            // or flush its copied buffers. The codes tell the setup failures apart: 97 for the
            // output file, 98 for the change of user, 99 for a failed exec.
            _exit(97);
        }
        // Both streams share one open file and its offset, so their text lands in one file without
        // overwriting each other.
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
        for (const std::string& e : options.environment) {
            // putenv keeps the pointer instead of copying the text; the strings in options live on
            // in the child until exec.
            putenv(const_cast<char*>(e.c_str()));
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A leak report at exit would change the exit code and add to the output that the tests
        // compare.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. When the test does not run as root, the condition stops at geteuid and the
        // user stays as it is.
        if (options.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(98);
        }
        // A forked child starts with no pending signals, so they are raised here and not in the
        // parent. Being blocked, they stay pending across exec.
        for (int s : options.pendingSignals) {
            raise(s);
        }
        std::vector<char*> argv;
        std::string program = MA_BINARY_DIR "/merge-arena";
        argv.push_back(program.data());
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(99);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    waitpid(child, &status, 0);
    Result r;
    // A normal exit gives 0 to 255. Death by a signal is moved out of that range, so signal 11
    // reads as 1011 and cannot pass for an exit code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    std::ifstream in(outFile);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(outFile);
    return r;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

class CommandLineTest : public ::testing::Test {
protected:
    // scratch_ is already built when the constructor body runs, so Data() can be used here.
    CommandLineTest() { std::filesystem::create_directories(Data()); }
    std::filesystem::path Data() const { return scratch_.Path() / "data"; }
    std::filesystem::path Store() const { return Data() / platform::KeyValueStore::FILE_NAME; }
    std::vector<std::string> Game(const std::string& frames = "5") const {
        return {"--headless",    "--frames", frames,       "--data-dir",
                Data().string(), "--assets", MA_ASSETS_DIR};
    }
    // A copy of the shipped assets with `file` changed by `spoil`.
    std::filesystem::path SpoiltAssets(const std::string& file,
                                       const std::function<void(std::string&)>& spoil) {
        // The folder name is fixed and copy refuses to overwrite existing files, so a caller must
        // remove the folder before asking for another spoilt copy.
        auto folder = scratch_.Path() / "assets";
        std::filesystem::copy(MA_ASSETS_DIR, folder, std::filesystem::copy_options::recursive);
        std::ifstream in(folder / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        spoil(text);
        std::ofstream(folder / file, std::ios::trunc) << text;
        return folder;
    }
    ScratchFolder scratch_;
};

TEST_F(CommandLineTest, ASaveInUseStopsASecondCopyWithOneMessageAndTouchesNothing) {
    {
        // The first copy, as the program holds its folder.
        platform::DataFolderLock lock(Data(), std::chrono::milliseconds(0));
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
        EXPECT_EQ(sheets.exitCode, 0) << sheets.output;
    }
    // A refused second copy must not have set the save aside as damaged.
    for (const std::string& name : Names(Data())) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    platform::KeyValueStore store(Store());
    EXPECT_EQ(store.GetString("save"), "more progress");
}

TEST_F(CommandLineTest, AReadOnlySaveStopsWithItsPathAndIsLeftAsItIs) {
    {
        platform::KeyValueStore store(Store());
        store.SetString("save", "progress");
    }
    std::vector<std::string> before = Names(Data());
    using std::filesystem::perms;
    // The folder loses its write permission as well as the file, so the program can neither change
    // the save nor put a new file beside it. Root would pass over these bits, hence the
    // unprivileged run.
    std::filesystem::permissions(Data(),
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::permissions(Store(),
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The output file goes to a folder "nobody" may write.
    std::filesystem::permissions(scratch_.Path(), perms::all);
    Result r =
        RunProgram(Game(), scratch_.Path(),
                   RunOptions{.pendingSignals = {}, .environment = {}, .unprivileged = true});
    // Write access comes back before the checks, so the store can be opened again as usual.
    std::filesystem::permissions(Data(), perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::permissions(Store(), perms::owner_read | perms::owner_write);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(Count(r.output, Store().string() + " is read-only or cannot be written"), 1u)
        << r.output;
    EXPECT_EQ(Names(Data()), before);
    platform::KeyValueStore store(Store());
    EXPECT_EQ(store.GetString("save"), "progress");
}

// Bad assets stop the start with exit 1 and one message naming file, entry and field.
TEST_F(CommandLineTest, BadAssetsStopTheStartNamingFileEntryAndField) {
    struct Case {
        const char* file;
        std::function<void(std::string&)> spoil;
        std::string message;
    };
    for (const Case& c : {
             // "[172, " is six characters long; putting back just the bracket drops the first
             // number, and 32 entries become 31. If the text were not there, replace would throw
             // and the case could not pass unspoilt.
             Case{"security.json", [](std::string& t) { t.replace(t.find("[172, "), 6, "["); },
                  R"(: entry save: field "keyTable": must hold 32 bytes, found 31)"},
             Case{"units.json",
                  [](std::string& t) {
                      // Swaps the first speed value for 1e400, which is beyond the largest double,
                      // about 1.8e308. With "speed": 2.5, the three characters from the digit to
                      // the comma are replaced.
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
        // The expected text begins with the full path of the spoilt copy. For units.json it stops
        // after "cannot be read: ", which leaves the reason open.
        EXPECT_EQ(Count(r.output, (assets / c.file).string() + c.message), 1u) << r.output;
        // Makes room for the next case's copy; the EXPECT checks above do not return early, so
        // this line is reached even after a failed one.
        std::filesystem::remove_all(assets);
    }
}

TEST_F(CommandLineTest, AnOverrideWithFewLevelsPlaysAndCanBeCleared) {
    auto file = scratch_.Path() / "override.json";
    // One level of one sheet is enough to show that a partial override can be played.
    std::ofstream(file) << R"({"MeleeDatas": [{"level": 0, "hp": 777, "damage": 1}]})";
    Result write = RunProgram({"sheets", "write-override", file.string(), "--data-dir",
                               Data().string(), "--assets", MA_ASSETS_DIR},
                              scratch_.Path());
    // The later steps mean nothing unless the override was stored, so the test stops here on
    // failure.
    ASSERT_EQ(write.exitCode, 0) << write.output;
    Result game = RunProgram(Game("120"), scratch_.Path());
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(Count(game.output, "[error]"), 0u) << game.output;
    Result clear = RunProgram(
        {"sheets", "clear-override", "--data-dir", Data().string(), "--assets", MA_ASSETS_DIR},
        scratch_.Path());
    EXPECT_EQ(clear.exitCode, 0) << clear.output;
    EXPECT_EQ(Count(clear.output, "Removed the stat-sheet override"), 1u) << clear.output;
    Result show =
        RunProgram({"sheets", "show", "--data-dir", Data().string(), "--assets", MA_ASSETS_DIR},
                   scratch_.Path());
    EXPECT_EQ(Count(show.output, "override entry: none"), 1u) << show.output;
}

// A signal that is already pending when the run starts stops it after its first frame.
TEST_F(CommandLineTest, SigintAndSigtermStopRunsCleanlyAndSimulateCleansUp) {
    // The frame count is far too large to be reached in a test, so it is the signal that ends the
    // run.
    Result headless = RunProgram(
        Game("100000000"), scratch_.Path(),
        RunOptions{.pendingSignals = {SIGINT}, .environment = {}, .unprivileged = false});
    // The game ends normally, as when its window is closed; the save is durable already.
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(Count(headless.output, "Stopped by signal 2"), 1u) << headless.output;

    auto temp = scratch_.Path() / "tmp";
    std::filesystem::create_directories(temp);
    // No --data-dir is given, so the run needs a temporary folder, and TMPDIR points it at an
    // empty one that can be inspected afterwards.
    Result simulate =
        RunProgram({"simulate", "--levels", "1..60", "--assets", MA_ASSETS_DIR}, scratch_.Path(),
                   RunOptions{.pendingSignals = {SIGTERM},
                              .environment = {"TMPDIR=" + temp.string()},
                              .unprivileged = false});
    // SIGTERM is 15, so the program must itself exit with 143. Had the signal killed it,
    // RunProgram would report 1015.
    EXPECT_EQ(simulate.exitCode, 128 + SIGTERM) << simulate.output;
    EXPECT_EQ(Count(simulate.output, "stopped by signal 15"), 1u) << simulate.output;
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the temporary data folder is left";

    // With a data folder named, the save must stay there after the run, and the temporary folder
    // must remain empty.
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

}  // namespace
