#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// While it lives, appends two lines to `file` for each save of the record `className`, so a
// kill test knows which states may be on disk: "saving <md5> <level> <coins>" before the store
// is written and "saved ..." once the write has returned (it is durable then). Each line is one
// write(2), so a killed program leaves whole lines and at most a torn last one.
class SaveJournal {
public:
    SaveJournal(const std::filesystem::path& file, std::string_view className);
    ~SaveJournal();
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    // The journal's form of a record's plain text: "<md5> <level> <coins>".
    static std::string Digest(std::string_view text);

private:
    void Write(std::string_view text, bool durable);
    int fd_ = -1;
    std::string className_;
};
