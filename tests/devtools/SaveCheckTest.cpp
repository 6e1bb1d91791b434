// The kill test's checker: the record must be the last write reported durable or the one under
// way; an older state, a missing or fresh record and an unreadable one are each found.
#include "devtools/SaveCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "devtools/SaveJournal.h"
#include "framework/JsonWrapper.h"
#include "framework/StoreFixture.h"
#include "player/UserData.h"
#include "support/Records.h"

namespace {

using testsupport::Saved;

// Writes the record, with the journal's lines when `journal` lives.
void Save(const UserData& data) {
    Corvane::LocalData::Save(data, true);
}

// The journal's own digest of the record's JSON, so a case can write by hand the "saving" line
// that SaveJournal would have left for that record.
std::string Digest(const UserData& data) {
    return SaveJournal::Digest(Corvane::JsonWrapper::ToJson(data));
}

// The members are public because the cases' lambdas call Append through a SaveCheckTest&, and a
// TEST_F body, being in a derived class, may not reach protected members that way.
class SaveCheckTest : public StoreFixture {
public:
    std::filesystem::path Journal() const { return folder_.Path() / "journal"; }

    // The saves of a run that reports them, then what happened on disk without a report.
    void Play(const std::vector<UserData>& reported, const std::function<void()>& unreported) {
        {
            SaveJournal journal(Journal(), UserData::CLASS_NAME);
            for (const UserData& data : reported) {
                Save(data);
            }
        }
        // The journal object is gone by now, so a Save made here changes the store without adding
        // a line.
        unreported();
    }

    // Adds no newline, so the caller decides whether the line is whole or torn. Append mode
    // creates a missing file, and the temporary stream closes at the end of the statement, before
    // anything reads the journal.
    void Append(const std::string& line) { std::ofstream(Journal(), std::ios::app) << line; }

    // Restarts first, so the checker reads the record from the reopened store and not from what
    // the saves left cached.
    int Check(std::string& said) {
        Restart();
        std::ostringstream out;
        int status = SaveCheck::Run(Journal(), out);
        said = out.str();
        return status;
    }
};

struct Case {
    const char* name;
    std::function<void(SaveCheckTest&)> after;  // after the reported saves: fresh, levels 1, 2, 3
    int status;
    // Only a part of the message: the test searches for it in all the checker printed.
    const char* verdict;
};

TEST_F(SaveCheckTest, TellsEachOutcomeOfAKill) {
    const UserData fresh = Saved(0, 1000);
    const std::vector<UserData> reported = {fresh, Saved(1, 1200), Saved(2, 1500), Saved(3, 900)};
    const Case cases[] = {
        {"the last reported write", [](SaveCheckTest&) {}, SaveCheck::OK, "the last write"},
        {"a write under way that landed",
         [](SaveCheckTest& t) {
             // The newline completes the line, and the next call stores the very record whose
             // digest it names.
             t.Append("saving " + Digest(Saved(4, 2000)) + "\n");
             Save(Saved(4, 2000));
         },
         SaveCheck::OK, "under way"},
        {"a write under way that did not land, its line torn",
         [](SaveCheckTest& t) { t.Append("saving " + Digest(Saved(4, 2000)).substr(0, 9)); },
         SaveCheck::OK, "the last write"},
        {"an older state", [](SaveCheckTest&) { Save(Saved(2, 1500)); }, SaveCheck::LOSS, "older"},
        {"a state never written", [](SaveCheckTest&) { Save(Saved(9, 9)); }, SaveCheck::LOSS,
         "never written"},
        {"a fresh record", [&fresh](SaveCheckTest&) { Save(fresh); }, SaveCheck::RESET, "fresh"},
        {"no record",
         [](SaveCheckTest&) {
             StoreFixture::Store().DeleteKey(Corvane::LocalData::GetKey(UserData::CLASS_NAME));
         },
         SaveCheck::RESET, "no record"},
        {"a record that does not decrypt",
         [](SaveCheckTest&) {
             Corvane::LocalData::SaveWithId(Corvane::LocalData::GetKey(UserData::CLASS_NAME),
                                            "bm90IGEgY2lwaGVyIHRleHQ=");
         },
         SaveCheck::LOSS, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no journal, no record and nothing cached; lines or a record left
        // by the previous case would change the verdict.
        std::filesystem::remove(Journal());
        Store().DeleteKey(Corvane::LocalData::GetKey(UserData::CLASS_NAME));
        Restart();
        Play(reported, [&] { c.after(*this); });
        std::string said;
        EXPECT_EQ(Check(said), c.status) << said;
        EXPECT_NE(said.find(c.verdict), std::string::npos) << said;
    }
}

TEST_F(SaveCheckTest, NoRecordBeforeAnyReportedWriteIsNoLoss) {
    // A write was begun but none reported, so a missing record is OK here, while the "no record"
    // case above, with four reported saves, gives RESET.
    Append("saving " + Digest(Saved(0, 1000)) + "\n");
    std::string said;
    EXPECT_EQ(Check(said), SaveCheck::OK) << said;
}

}  // namespace
