#pragma once

#include <exception>
#include <string>

namespace platform {

// The full text of a failure for the error log: its type and message.
std::string ErrorText(const std::exception& error);
// Same for whatever is in flight; for use inside catch (...).
std::string ErrorText(const std::exception_ptr& error);

}  // namespace platform
