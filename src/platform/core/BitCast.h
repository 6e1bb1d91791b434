#pragma once

#include <cstring>
#include <type_traits>

namespace platform {

// The bits of one trivially copyable value as another of the same size (std::bit_cast, which
// the browser build's C++ library lacks).
template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace platform
