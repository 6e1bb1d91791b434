/*
 * Turns a runtime type's name into a bare class name through the C++ ABI demangler, keeping the
 * raw name when that fails.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (auto lt = name.find('<'); lt != std::string::npos) {
        // Cut first, or rfind would match inside the arguments: a::X<b::Y> must give X, not Y>.
        name.erase(lt);
    }
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

}  // namespace platform
