#pragma once

#include <cstdint>

namespace platform {

// Owns one GL fence: set after the commands issued so far, waited on from the CPU. Kept free
// of GL headers as GlObject is. Empty where GL has no fences to wait on (a browser caps
// client waits at zero).
class GlFence {
public:
    GlFence() = default;
    ~GlFence() { Reset(); }
    GlFence(const GlFence&) = delete;
    GlFence& operator=(const GlFence&) = delete;
    GlFence(GlFence&& other) noexcept;
    GlFence& operator=(GlFence&& other) noexcept;

    // A fence after everything issued so far; needs a current context.
    static GlFence Insert();
    // Blocks until the commands before the fence are done or the timeout passes; true when
    // done (an empty fence is done).
    bool Wait(uint64_t timeoutNs) const;

    explicit operator bool() const { return sync_ != nullptr; }
    void Reset();

private:
    void* sync_ = nullptr;
};

}  // namespace platform
