#pragma once

#include <filesystem>
#include <iosfwd>

// `merge-arena reminders`: the reminder notifications planned in the store of the data
// folder, with their local delivery times. Returns the exit code.
class RemindersTool {
public:
    static int Run(const std::filesystem::path& dataFolder, std::ostream& out);
};
