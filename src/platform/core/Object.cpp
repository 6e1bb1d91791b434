/*
 * Numbers objects from 1 and marks their shared life record dead on destruction.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> nextObjectId{1};
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace platform
