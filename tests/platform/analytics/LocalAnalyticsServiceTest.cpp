/*
 * Runs the service against real files in a scratch folder: events go to analytics.jsonl, crash
 * messages and keys to crash.log, and both are read back as plain lines. A manual clock holds time
 * still, so whole lines can be compared, timestamps included. The dependency check is followed
 * across threads with promises: the check runs in the background, its result waits in the service,
 * and the callback runs during DeliverAnswers. A test that expects an answer therefore calls
 * WaitForCheck first and DeliverAnswers after it.
 */
#include "platform/analytics/LocalAnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/RotatingFile.h"
#include "platform/store/ScratchFolder.h"
#include "platform/time/UtcClock.h"

namespace platform {
namespace {

// 2024-03-20 19:00:00.250 UTC.
const int64_t START = UtcClock::FromUnixSeconds(1710961200.25);

// A file that cannot be opened gives an empty list, because the first getline fails. The newline
// that ends the last line adds no empty entry.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LocalAnalyticsServiceTest, AnEventIsOneJsonLineWithItsParametersInTheOrderGiven) {
    ScratchFolder folder;
    // The service is not handed this clock, yet the expected lines carry its time, so creating it
    // is enough to set what the service reads.
    UtcClock::Manual clock(START);
    LocalAnalyticsService service(folder.Path());
    service.LogEvent("win", {AnalyticsParameter("level", 3), AnalyticsParameter("adsCount", 0)});
    // Set after "win" is logged, so that line keeps empty properties. An event carries the values
    // held when it is logged: "2" for the second event, "3" for the third.
    service.SetUserProperty("ml", "2");
    clock.AdvanceSeconds(1.5);
    // Not in name order: "coin" < "level" < "why" would be the sorted one.
    service.LogEvent("ads_completed",
                     {AnalyticsParameter("why", "BattyReward"), AnalyticsParameter("level", 4),
                      AnalyticsParameter("coin", int64_t{250}), AnalyticsParameter("rate", 0.5)});
    service.SetUserProperty("ml", "3");
    service.LogEvent("open_app_by_notification", {});
    EXPECT_EQ(
        Lines(folder.Path() / "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"time":"2024-03-20T19:00:00.250Z","name":"win","parameters":{"level":3,"adsCount":0},"properties":{}})",
            R"({"time":"2024-03-20T19:00:01.750Z","name":"ads_completed","parameters":{"why":"BattyReward","level":4,"coin":250,"rate":0.5},"properties":{"ml":"2"}})",
            R"({"time":"2024-03-20T19:00:01.750Z","name":"open_app_by_notification","parameters":{},"properties":{"ml":"3"}})",
        }));

    // The line break must reach the file as a backslash and an n, or one message would take two
    // lines.
    service.CrashLog("two\nlines");
    service.SetCrashKey("level", "4");
    EXPECT_EQ(Lines(folder.Path() / "crash.log"),
              (std::vector<std::string>{"2024-03-20T19:00:01.750Z log two\\nlines",
                                        "2024-03-20T19:00:01.750Z key level=4"}));
}

TEST(LocalAnalyticsServiceTest, BothFilesRotateAtTheirLimitKeepingOnePreviousFile) {
    ScratchFolder folder;
    UtcClock::Manual clock(START);
    LocalAnalyticsService::Settings settings;
    // An event line here is about 90 bytes and a crash line about 37, so some ten and eight fit in
    // a file, and a hundred of each force many rotations.
    settings.eventsLimit = 1000;
    settings.crashLimit = 300;
    {
        LocalAnalyticsService service(folder.Path(), settings);
        for (int i = 0; i < 100; ++i) {
            service.LogEvent("win", {AnalyticsParameter("level", i)});
            service.CrashLog("line " + std::to_string(i));
        }
    }
    // name is a plain char pointer, so the comparisons below wrap one side in std::string; == on
    // two such pointers would compare addresses.
    for (auto [name, limit] : {std::pair{"analytics.jsonl", 1000}, std::pair{"crash.log", 300}}) {
        const std::filesystem::path current = folder.Path() / name;
        const std::filesystem::path previous = RotatingFile::PreviousPath(current);
        ASSERT_TRUE(std::filesystem::exists(previous)) << name;
        EXPECT_LE(std::filesystem::file_size(current), static_cast<uintmax_t>(limit)) << name;
        EXPECT_LE(std::filesystem::file_size(previous), static_cast<uintmax_t>(limit)) << name;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / (std::string(name) + ".2")));
        // The two files hold the newest lines without a gap, ending with the last one.
        std::vector<std::string> kept = Lines(previous);
        std::vector<std::string> newer = Lines(current);
        kept.insert(kept.end(), newer.begin(), newer.end());
        ASSERT_GT(kept.size(), 2u);
        // The closing brace ends the number, so a search for level 8 cannot match level 88.
        const std::string last = name == std::string("crash.log") ? "line 99" : "\"level\":99}";
        EXPECT_NE(kept.back().find(last), std::string::npos) << kept.back();
        // Numbers are counted back from the end: if 12 lines are kept, the first must be number
        // 88. The last line was checked just above.
        for (size_t i = 0; i + 1 < kept.size(); ++i) {
            std::string want = name == std::string("crash.log")
                                   ? "line " + std::to_string(100 - kept.size() + i)
                                   : "\"level\":" + std::to_string(100 - kept.size() + i) + "}";
            EXPECT_NE(kept[i].find(want), std::string::npos) << name << " " << kept[i];
        }
    }

    // A later run counts the file it finds: a line that no longer fits rotates it.
    const std::filesystem::path crash = folder.Path() / "crash.log";
    const std::vector<std::string> before = Lines(crash);
    const uintmax_t size = std::filesystem::file_size(crash);
    // With 40 bytes already there, the message is at most 260 characters and fits an empty file
    // even with its timestamp and "log" tag. Only the existing content can then cause the
    // rotation.
    ASSERT_GE(size, 40u);
    LocalAnalyticsService again(folder.Path(), settings);
    // The message alone would fill the file exactly to 300; the timestamp and tag in front push it
    // over.
    again.CrashLog(std::string(300 - size, 'x'));
    EXPECT_EQ(Lines(RotatingFile::PreviousPath(crash)), before);
}

TEST(LocalAnalyticsServiceTest, TheCheckRunsInTheBackgroundAndItsAnswerComesOnTheMainThread) {
    ScratchFolder folder;
    std::promise<std::thread::id> checkStarted;
    std::promise<DependencyStatus> release;
    // A shared_future can be copied into the lambda and read through its const call operator; a
    // plain future allows neither.
    std::shared_future<DependencyStatus> released = release.get_future().share();
    LocalAnalyticsService::Settings settings;
    settings.check = [&checkStarted, released](const std::filesystem::path&) {
        checkStarted.set_value(std::this_thread::get_id());
        return released.get();
    };
    LocalAnalyticsService service(folder.Path(), settings);

    std::vector<std::pair<DependencyStatus, std::thread::id>> answers;
    service.CheckDependencies([&answers](DependencyStatus status) {
        answers.emplace_back(status, std::this_thread::get_id());
    });
    // Waits until the check is running. It then blocks on release, so the DeliverAnswers below is
    // sure to come before any result exists.
    EXPECT_NE(checkStarted.get_future().get(), std::this_thread::get_id());
    service.DeliverAnswers();
    EXPECT_TRUE(answers.empty()) << "the check has not answered yet";

    release.set_value(DependencyStatus::NeedsUpdate);
    service.WaitForCheck();
    EXPECT_TRUE(answers.empty()) << "answers wait for the main thread";
    service.DeliverAnswers();
    // The second call must not repeat an answer already handed over.
    service.DeliverAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, DependencyStatus::NeedsUpdate);
    EXPECT_EQ(answers[0].second, std::this_thread::get_id());
}

TEST(LocalAnalyticsServiceTest, TheShippedCheckWantsAFolderThatTakesBothFiles) {
    ScratchFolder folder;
    EXPECT_EQ(LocalAnalyticsService::CheckFolder(folder.Path() / "new"),
              DependencyStatus::Available);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "new" / "analytics.jsonl"));
    std::ofstream(folder.Path() / "file") << "not a folder";
    EXPECT_EQ(LocalAnalyticsService::CheckFolder(folder.Path() / "file"),
              DependencyStatus::Missing);
    // A directory where crash.log belongs cannot be opened as a file, whatever rights the user
    // running the test has.
    std::filesystem::create_directories(folder.Path() / "blocked" / "crash.log");
    EXPECT_EQ(LocalAnalyticsService::CheckFolder(folder.Path() / "blocked"),
              DependencyStatus::NoPermission);

    // And through the service: the default check, answered on DeliverAnswers.
    LocalAnalyticsService service(folder.Path() / "blocked");
    // Stays empty if the callback never runs, and an empty optional equals no status, so a lost
    // answer fails too.
    std::optional<DependencyStatus> answer;
    service.CheckDependencies([&answer](DependencyStatus s) { answer = s; });
    service.WaitForCheck();
    service.DeliverAnswers();
    EXPECT_EQ(answer, DependencyStatus::NoPermission);
}

}  // namespace
}  // namespace platform
