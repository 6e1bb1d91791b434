#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Missing or malformed data: names the file, the entry inside it and the field, so a designer
// can find the fault without a debugger. The program shows the message and exits with 1.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& entry, const std::string& field,
              const std::string& problem);

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_;
    std::string entry_;
    std::string field_;
};

}  // namespace platform
