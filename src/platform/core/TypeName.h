#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// The simple class name of a type ("GameManager" for Corvane::X<GameManager> users too):
// demangled, without namespaces or template arguments.
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

}  // namespace platform
