#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

// Plays levels `fromLevel`..`toLevel` (1-based, inclusive) headless with a simple player who
// buys the cheaper kind while the coins last and drags every equal pair together, using the
// real economy, fights and save (in `dataFolder`, or when it is empty a temporary data folder
// that is removed however the run ends). Every level is played from level 1 on; one line per
// level in the range goes to `out`. Returns 0, 1 when a level could not be won within the
// retry limit, or StopSignal::ExitCode() when SIGINT or SIGTERM stopped it after a frame.
// A `journal` file, when given, gets the SaveJournal lines of every save of the record.
int RunSimulate(int fromLevel, int toLevel, uint64_t seed, std::ostream& out,
                const std::filesystem::path& dataFolder = {},
                const std::filesystem::path& journal = {});
