#pragma once

#include <filesystem>
#include <string>

// The title and body of the reminder notifications, from FILE_NAME in the assets folder.
struct ReminderTexts {
    static constexpr const char* FILE_NAME = "reminders.json";
    // Longer texts are cut off by the phone's notification shade.
    static constexpr size_t MAX_TITLE = 50;
    static constexpr size_t MAX_TEXT = 200;

    std::string title;
    std::string text;

    // Reads and checks the file of `assetsFolder`; platform::DataError naming the file, the
    // entry and the field on a fault.
    static ReminderTexts Load(const std::filesystem::path& assetsFolder);
};
