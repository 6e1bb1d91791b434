#include "platform/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include <glm/common.hpp>

#include "platform/log/Log.h"
#include "platform/render/Image.h"

namespace platform {

std::optional<RenderTarget> RenderTarget::Create(const glm::ivec2& size, int samples) {
    RenderTarget target;
    target.size_ = glm::max(size, glm::ivec2(1));
    target.samples_ = samples > 1 ? samples : 0;
    target.framebuffer_ = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer_.Id());
    if (target.samples_ > 0) {
        target.colourBuffer_ = GlRenderbuffer::Create();
        glBindRenderbuffer(GL_RENDERBUFFER, target.colourBuffer_.Id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, target.samples_, GL_RGBA8, target.size_.x,
                                         target.size_.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target.colourBuffer_.Id());
    } else {
        target.colourTexture_ = GlTexture::Create();
        glBindTexture(GL_TEXTURE_2D, target.colourTexture_.Id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.size_.x, target.size_.y, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               target.colourTexture_.Id(), 0);
    }
    target.depthBuffer_ = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer_.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, target.samples_, GL_DEPTH24_STENCIL8,
                                     target.size_.x, target.size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depthBuffer_.Id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTarget: framebuffer " + std::to_string(target.size_.x) + "x" +
                   std::to_string(target.size_.y) + " with " + std::to_string(target.samples_) +
                   " samples is incomplete (status " + std::to_string(status) + ")");
        return std::nullopt;
    }
    return target;
}

std::optional<RenderTarget> RenderTarget::FromImage(const Image& image) {
    if (image.Empty()) {
        return std::nullopt;
    }
    // Premultiplied so filtering never pulls the colour of transparent texels into edges.
    std::vector<uint8_t> pixels = image.Data();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * alpha + 127u) / 255u);
        }
    }
    RenderTarget target;
    target.size_ = {image.Width(), image.Height()};
    target.picture_ = true;
    target.colourTexture_ = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, target.colourTexture_.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.size_.x, target.size_.y, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A colour-only framebuffer, so its pixels read back like a target's.
    target.framebuffer_ = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           target.colourTexture_.Id(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTarget: texture " + std::to_string(target.size_.x) + "x" +
                   std::to_string(target.size_.y) + " is not readable (status " +
                   std::to_string(status) + ")");
        return std::nullopt;
    }
    return target;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace platform
