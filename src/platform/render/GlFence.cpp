/*
 * Wraps a GL sync object so the CPU can wait for the GPU; the handle is a void* cast back to
 * GLsync here, and null counts as already done.
 */
#include "platform/render/GlFence.h"

#include "platform/render/GlApi.h"

#include <utility>

namespace platform {

GlFence::GlFence(GlFence&& other) noexcept : sync_(std::exchange(other.sync_, nullptr)) {}

GlFence& GlFence::operator=(GlFence&& other) noexcept {
    if (this != &other) {
        Reset();
        sync_ = std::exchange(other.sync_, nullptr);
    }
    return *this;
}

GlFence GlFence::Insert() {
    GlFence fence;
#ifndef __EMSCRIPTEN__
    fence.sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
    return fence;
}

bool GlFence::Wait(uint64_t timeoutNs) const {
    if (sync_ == nullptr) {
        return true;
    }
    // The flush bit gets a still queued fence to the GPU; otherwise the wait could run out its
    // timeout. Timeout and failure both give false.
    const GLenum result =
        glClientWaitSync(static_cast<GLsync>(sync_), GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNs);
    return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
}

void GlFence::Reset() {
    if (sync_ != nullptr) {
        glDeleteSync(static_cast<GLsync>(sync_));
        sync_ = nullptr;
    }
}

}  // namespace platform
