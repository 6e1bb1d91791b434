#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The key-value store could not read or write.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
