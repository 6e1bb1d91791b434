#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Shared by an object and every Ref to it; flips to false when the object is gone.
struct ObjectLife {
    bool alive = true;
};

// Base of everything the engine owns and others refer to through Ref<T>.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace platform
