/*
 * Formats an exception as its readable type name and message.
 */
#include "platform/json/ErrorText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {
namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence the free deleter; if it fails, the raw name is
    // used.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::string ErrorText(const std::exception& error) {
    return TypeName(typeid(error)) + ": " + error.what();
}

// Rethrowing is how the type behind the pointer is reached; the pointer must not be null.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ErrorText(e);
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace platform
