/*
 * Judges the stored player record against the journal of its saves, or, with no journal, says
 * whether the record and its kept copies can be read. The journal is reduced to digests in file
 * order, and the loaded record is turned back into JSON and digested the same way, so the verdict
 * rests on comparing strings. The position of the last "saved" line divides acceptable states from
 * outdated ones. The kept copies are listed in both modes but do not change the exit code.
 */
#include "devtools/SaveCheck.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devtools/SaveJournal.h"
#include "framework/JsonWrapper.h"
#include "framework/LocalData.h"
#include "platform/json/ErrorText.h"
#include "player/KeptRecords.h"
#include "player/UserData.h"

namespace {

struct Entry {
    bool durable = false;
    std::string digest;
};

// Whole lines only: the last one may be torn by the kill.
std::vector<Entry> ReadJournal(const std::filesystem::path& file) {
    // A journal that cannot be opened reads as empty text, which leaves no entries and counts as
    // no write reported.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Entry> entries;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        std::string_view line(text.data() + start, end - start);
        // The two words cannot both match one line; a line that starts with neither is skipped.
        for (auto [word, durable] : {std::pair("saved ", true), std::pair("saving ", false)}) {
            if (line.starts_with(word)) {
                entries.push_back(
                    {durable, std::string(line.substr(std::string_view(word).size()))});
            }
        }
    }
    return entries;
}

// A record that reads, as one report line tells it.
std::string Reads(const UserData& record) {
    // The record counts levels from zero, so a stored level 4 is shown as 5.
    return "reads, level " + std::to_string(record.level + 1) + ", " + std::to_string(record.coin) +
           " coins";
}

}  // namespace

void SaveCheck::ListKeptCopies(std::ostream& out) {
    for (const KeptRecords::Copy& copy : KeptRecords::List()) {
        if (copy.record) {
            out << "kept copy " << copy.key << ": " << Reads(*copy.record) << "\n";
        } else {
            out << "kept copy " << copy.key << ": does not read: " << copy.problem << "\n";
        }
    }
}

int SaveCheck::Run(const std::filesystem::path& journal, std::ostream& out) {
    if (journal.empty()) {
        return Report(out);
    }
    int status = Check(journal, out);
    ListKeptCopies(out);
    return status;
}

int SaveCheck::Check(const std::filesystem::path& journal, std::ostream& out) {
    std::vector<Entry> entries = ReadJournal(journal);
    // The entry count stands for "no durable entry"; an index below it is the last "saved" line.
    size_t lastDurable = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].durable) {
            lastDurable = i;
        }
    }
    bool reported = lastDurable < entries.size();

    std::shared_ptr<UserData> record;
    try {
        record = Corvane::LocalData::Load<UserData>(true);
    } catch (const std::exception& e) {
        out << "loss: the record cannot be read: " << platform::ErrorText(e) << "\n";
        return LOSS;
    }
    if (!record) {
        if (reported) {
            out << "reset: no record, the last write reported was " << entries[lastDurable].digest
                << "\n";
            return RESET;
        }
        out << "ok: no record and no write reported yet\n";
        return OK;
    }
    // The digest covers the whole JSON text, so a match needs the loaded record to serialise to
    // exactly the text the journal hashed.
    std::string digest = SaveJournal::Digest(Corvane::JsonWrapper::ToJson(*record));
    if (reported && entries[lastDurable].digest == digest) {
        out << "ok: " << digest << ", the last write reported\n";
        return OK;
    }
    // Entries past the last durable one are all "saving" lines. With nothing reported yet, the
    // search covers the whole journal.
    for (size_t i = reported ? lastDurable + 1 : 0; i < entries.size(); ++i) {
        if (entries[i].digest == digest) {
            out << "ok: " << digest << ", a write under way at the kill\n";
            return OK;
        }
    }
    std::string expected = reported ? entries[lastDurable].digest : std::string("none");
    // A new game: the default record, or the first state the journal saw (its first run began
    // on an empty folder).
    if (digest == SaveJournal::Digest(Corvane::JsonWrapper::ToJson(UserData())) ||
        (!entries.empty() && digest == entries.front().digest)) {
        // Tested before the search for older states, since the first journal state would otherwise
        // count as a loss. If the journal saves A, B and C in turn and ends with "saving D", then
        // C and D are ok, A is a reset and B is a loss.
        out << "reset: a fresh record, the last write reported was " << expected << "\n";
        return RESET;
    }
    for (size_t i = 0; i < lastDurable && i < entries.size(); ++i) {
        if (entries[i].digest == digest) {
            out << "loss: " << digest << " is older than the last write reported, " << expected
                << "\n";
            return LOSS;
        }
    }
    out << "loss: " << digest << " was never written; the last write reported was " << expected
        << "\n";
    return LOSS;
}

int SaveCheck::Report(std::ostream& out) {
    int status = OK;
    try {
        std::shared_ptr<UserData> record = Corvane::LocalData::ReadEntry<UserData>(
            Corvane::LocalData::GetKey(UserData::CLASS_NAME));
        if (record) {
            out << "record: " << Reads(*record) << "\n";
        } else {
            out << "record: none that reads on this device\n";
        }
    } catch (const std::exception& e) {
        // Only a record that throws while being read sets LOSS; a null result is reported above
        // and leaves the status at OK.
        out << "record: does not read: " << platform::ErrorText(e) << "\n";
        status = LOSS;
    }
    ListKeptCopies(out);
    return status;
}
