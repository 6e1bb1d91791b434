#pragma once

#include <any>

namespace Tabulix {

// A number kept masked in memory and in data files.
class IEncryptedType {
public:
    virtual ~IEncryptedType() = default;
    // The plain value, boxed.
    virtual std::any Decrypt() const = 0;
};

}  // namespace Tabulix
