/*
 * Builds the two kinds of framebuffer that the renderer uses: targets to draw into, and pictures
 * uploaded from images. Create attaches colour and depth-stencil storage and lets the driver judge
 * the result. FromImage allocates a texture through NewPicture, fills it in bands, then has
 * FinishPicture add mipmaps and a framebuffer; for a smaller level it reads that level back and
 * repeats the last steps on a new texture. These functions change the current GL bindings and
 * leave framebuffer 0 bound when they create something, so a caller must bind its own target again
 * afterwards.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"

namespace platform {
namespace {

// Below glibc's mmap threshold, so the band is reused heap, not a fresh mapping each time.
constexpr size_t kUploadBandBytes = 64 * 1024;

}  // namespace

std::optional<RenderTarget> RenderTarget::Create(const glm::ivec2& size, int samples) {
    RenderTarget target;
    // Zero or negative sides become 1, because a framebuffer attachment without area is
    // incomplete.
    target.size_ = glm::max(size, glm::ivec2(1));
    // One sample means the same as none here, so samples_ is either 0 or at least 2 and the tests
    // below need only compare with 0.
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
        // The default minifying filter expects mipmaps. This texture has only level 0, so without
        // a plain linear filter it would be incomplete and couldn't be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               target.colourTexture_.Id(), 0);
    }
    target.depthBuffer_ = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer_.Id());
    // With samples_ at 0 this allocates ordinary single-sample storage, so one call serves both
    // kinds. The count has to match the colour attachment's, or the framebuffer is incomplete.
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

std::optional<RenderTarget> RenderTarget::FromImage(const Bitmap& image, int level) {
    if (image.Empty()) {
        return std::nullopt;
    }
    const glm::ivec2 size{image.Width(), image.Height()};
    // Only reserves the storage; the texels stay undefined until the loop below has written every
    // row.
    RenderTarget target = NewPicture(size, nullptr);
    glBindTexture(GL_TEXTURE_2D, target.colourTexture_.Id());
    // Premultiplied so filtering never pulls the colour of transparent texels into edges.
    // A band of rows at a time: a premultiplied copy of a whole atlas would cost as much
    // memory again as the picture itself.
    const size_t rowBytes = static_cast<size_t>(size.x) * 4;
    // An image 1024 wide has 4096-byte rows, so 16 go in a band. A row longer than the band size
    // would give 0 and the loop would never advance, hence the minimum of one row.
    const int bandRows = std::max(1, static_cast<int>(kUploadBandBytes / rowBytes));
    std::vector<uint8_t> band;
    for (int y = 0; y < size.y; y += bandRows) {
        // The last band may be shorter: 40 rows in bands of 16 go up as 16, 16 and 8.
        const int rows = std::min(bandRows, size.y - y);
        const auto first = image.Data().begin() + static_cast<ptrdiff_t>(y * rowBytes);
        band.assign(first, first + static_cast<ptrdiff_t>(rows * rowBytes));
        for (size_t i = 0; i + 3 < band.size(); i += 4) {
            const unsigned alpha = band[i + 3];
            for (int c = 0; c < 3; ++c) {
                // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 =
                // 101, where plain truncation would give 100. Alpha 255 leaves the colour as it
                // was and alpha 0 makes it black.
                band[i + c] = static_cast<uint8_t>((band[i + c] * alpha + 127u) / 255u);
            }
        }
        // Row y of the image lands in texture row y, which is what makes pictures run top row
        // first.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.x, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        band.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Must follow the last band, since the mipmaps are computed from level 0 as it stands at this
    // moment.
    if (!target.FinishPicture()) {
        return std::nullopt;
    }
    if (level <= 0) {
        return target;
    }
    // The driver's own mipmap level, read back, so the smaller picture holds its texels
    // exactly; the whole one goes.
    const glm::ivec2 levelSize = glm::max(glm::ivec2(size.x >> level, size.y >> level), 1);
    const std::vector<uint8_t> texels = target.ReadLevel(level, levelSize);
    // The texels come back already premultiplied, so they go up unchanged; multiplying by alpha
    // again would darken the edges.
    RenderTarget small = NewPicture(levelSize, texels.data());
    if (!small.FinishPicture()) {
        return std::nullopt;
    }
    return small;
}

// Needs FinishPicture to have run, because it borrows the picture's framebuffer and reads a level
// that must already exist. The size has to be that level's own size.
std::vector<uint8_t> RenderTarget::ReadLevel(int level, const glm::ivec2& size) const {
    std::vector<uint8_t> texels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_.Id(),
                           level);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Puts level 0 back, so that later reads through this framebuffer see the full picture again.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_.Id(),
                           0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return texels;
}

RenderTarget RenderTarget::NewPicture(const glm::ivec2& size, const uint8_t* texels) {
    RenderTarget target;
    target.size_ = size;
    target.picture_ = true;
    target.colourTexture_ = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, target.colourTexture_.Id());
    // Four-byte texels make each row a multiple of 4 bytes, so this alignment adds no padding.
    // It's context state, and the band uploads in FromImage rely on it too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // This filter needs the full mipmap chain, so the texture can't be sampled properly until
    // FinishPicture has made it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return target;
}

bool RenderTarget::FinishPicture() {
    glBindTexture(GL_TEXTURE_2D, colourTexture_.Id());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A colour-only framebuffer, so its pixels read back like a target's.
    framebuffer_ = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_.Id(),
                           0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTarget: texture " + std::to_string(size_.x) + "x" +
                   std::to_string(size_.y) + " is not readable (status " + std::to_string(status) +
                   ")");
        return false;
    }
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    // The viewport belongs to the context, not to the framebuffer, so without this the previous
    // target's size would still apply.
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace platform
