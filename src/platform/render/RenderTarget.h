#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/GlObject.h"

namespace platform {

class Bitmap;

// A framebuffer with RGBA8 colour and depth-stencil. Single-sample targets keep colour in
// a texture (so the UI can show them); multisampled ones in a renderbuffer, to be resolved
// by blitting. A picture is an uploaded image: colour only, top row first, mipmapped.
class RenderTarget {
public:
    // Logs and returns none when the driver rejects the combination.
    static std::optional<RenderTarget> Create(const glm::ivec2& size, int samples = 0);
    // The image premultiplied into a texture; none for an empty image. With `level` > 0 only
    // that mipmap level of it and the smaller ones are kept: the same texels the whole
    // picture's texture holds there, so it draws the same at sizes up to its own.
    static std::optional<RenderTarget> FromImage(const Bitmap& image, int level = 0);

    void Bind() const;
    unsigned int Framebuffer() const { return framebuffer_.Id(); }
    unsigned int ColourTexture() const { return colourTexture_.Id(); }
    const glm::ivec2& Size() const { return size_; }
    int Samples() const { return samples_; }
    // Pictures are not drawn into; their rows run top first, unlike rendered ones.
    bool IsPicture() const { return picture_; }

private:
    RenderTarget() = default;
    // A picture's texture, not yet mipmapped, holding these premultiplied texels (none:
    // undefined until written).
    static RenderTarget NewPicture(const glm::ivec2& size, const uint8_t* texels);
    // Makes the mipmaps from level 0, then the framebuffer that reads the picture back. In
    // that order: a driver may make the texture again to hold the levels, and an attachment
    // made before would keep the first one alive. False (logged) when it is not readable.
    bool FinishPicture();
    // Premultiplied texels of one mipmap level of a picture.
    std::vector<uint8_t> ReadLevel(int level, const glm::ivec2& size) const;

    glm::ivec2 size_{0};
    int samples_ = 0;
    bool picture_ = false;
    GlFramebuffer framebuffer_;
    GlTexture colourTexture_;
    GlRenderbuffer colourBuffer_;
    GlRenderbuffer depthBuffer_;
};

}  // namespace platform
