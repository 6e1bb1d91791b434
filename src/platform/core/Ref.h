#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/core/Object.h"

namespace platform {

// Thrown when a dead or empty Ref is dereferenced. Hook and routine boundaries catch it and
// log it, so a stale reference abandons one callback instead of corrupting memory.
class RefError : public std::logic_error {
public:
    explicit RefError(const std::string& message) : std::logic_error(message) {}
};

[[noreturn]] void ThrowDeadRef(const std::type_info& type, bool everSet);

// A weak handle to an engine object. Tests false once the object is destroyed, so "a
// destroyed object counts as absent" is a plain `if (ref)`.
template <class T>
class Ref {
public:
    Ref() = default;
    // Converts implicitly from nullptr and from a handle to a derived class, as a pointer does.
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    explicit Ref(T* object) : ptr_(object) {
        if (object != nullptr) {
            life_ = static_cast<const Object*>(object)->Life();
        }
    }
    template <class U>
    // NOLINTNEXTLINE(google-explicit-constructor)
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), life_(other.life_) {}

    bool IsAlive() const { return ptr_ != nullptr && life_ && life_->alive; }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Dynamic cast; empty when the object is of another type or gone.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two refs are equal when they name the same live object, or are both absent.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        if (!IsAlive()) {
            ThrowDeadRef(typeid(T), ptr_ != nullptr);
        }
        return *ptr_;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<const ObjectLife> life_;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

template <class T>
Ref<T> MakeRef(T& object) {
    return Ref<T>(&object);
}

}  // namespace platform
