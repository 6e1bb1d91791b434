#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Power cuts under the program's store, as SQLite's own crash tests make them: the store runs
// on a PowerCutVfs, each run opens it as a start of the game does, checks that it holds the
// last acknowledged state of the run before, then changes the player record, the three
// settings switches and the planned reminders through the game's own classes until the
// power goes at a random write or sync (or the run closes the store cleanly). A save is
// acknowledged once its call has returned with nothing left pending. After the cut the disk
// keeps, drops or tears each write not yet synced, and the next run starts on it.
class PowerCutRun {
public:
    struct Result {
        int64_t cuts = 0;
        // Starts whose store held neither the last acknowledged state nor one of the states
        // the run cut short was writing.
        int64_t lost = 0;
        // Starts where the store could not be opened, or was found damaged, with the power on.
        int64_t failedOpens = 0;
        int64_t starts = 0;
        int64_t acknowledged = 0;
        // Where the cuts fell: opening and reading the store, the changes, the close (which
        // checkpoints the journal into the file).
        int64_t cutsAtStart = 0;
        int64_t cutsInPlay = 0;
        int64_t cutsAtClose = 0;
        // The first few faults, described.
        std::vector<std::string> faults;
    };

    // Runs until `cuts` cuts have happened. `ignoreSyncs` makes the disk drop every flush,
    // as synchronous=OFF would: the checker must then find losses.
    static Result Run(int64_t cuts, uint64_t seed, bool ignoreSyncs = false);

    // `merge-arena power-cut`: prints the result; 0 when nothing was lost and every open
    // succeeded, else 1.
    static int Main(int64_t cuts, uint64_t seed, std::ostream& out);
};
