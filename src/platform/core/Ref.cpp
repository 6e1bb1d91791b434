/*
 * Words the error for an unusable Ref; one that was Reset reads as never set.
 */
#include "platform/core/Ref.h"

#include "platform/core/TypeName.h"

namespace platform {

void ThrowDeadRef(const std::type_info& type, bool everSet) {
    std::string name = SimpleTypeName(type);
    if (everSet) {
        throw RefError("Ref<" + name + ">: the object has been destroyed");
    }
    throw RefError("Ref<" + name + ">: no object is set");
}

}  // namespace platform
