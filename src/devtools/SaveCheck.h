#pragma once

#include <filesystem>
#include <iosfwd>

// After a kill: opens the program's store, decrypts the player record and compares it with a
// SaveJournal. The record must be the last state reported durable ("saved") or one whose save
// was under way after it ("saving"); older states, a missing or fresh record, and a store or
// record that cannot be read are faults. One line to `out`; returns OK, LOSS or RESET.
class SaveCheck {
public:
    static constexpr int OK = 0;
    static constexpr int LOSS = 1;
    static constexpr int RESET = 3;

    // Without a journal: Report.
    static int Run(const std::filesystem::path& journal, std::ostream& out);
    // One line on the live record and one per kept copy, saying whether each reads on this
    // device; LOSS when the live record is there but does not read.
    static int Report(std::ostream& out);
    // The kept copies of the record, one line each.
    static void ListKeptCopies(std::ostream& out);

private:
    static int Check(const std::filesystem::path& journal, std::ostream& out);
};
