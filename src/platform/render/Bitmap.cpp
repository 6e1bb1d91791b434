/*
 * Keeps an image as one tightly packed byte vector, four bytes per pixel, which the accessors, the
 * row flip and the alpha conversion index directly and the PNG writer hands to stb_image_write.
 */
#include "platform/render/Bitmap.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

// A negative side counts as 0 and gives an empty image; pixels_ is sized from the clamped members.
Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

glm::u8vec4 Bitmap::Pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Bitmap::SetPixel(int x, int y, const glm::u8vec4& rgba) {
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    for (int c = 0; c < 4; ++c) {
        pixels_[i + c] = rgba[c];
    }
}

void Bitmap::FlipRows() {
    const auto stride = static_cast<std::ptrdiff_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + top * stride, pixels_.begin() + (top + 1) * stride,
                         pixels_.begin() + bottom * stride);
    }
}

void Bitmap::Unpremultiply() {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        const unsigned alpha = pixels_[i + 3];
        // Alpha 0 would divide by zero, and 255 leaves the colour unchanged.
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap handles colours above their alpha.
            pixels_[i + c] =
                static_cast<uint8_t>(std::min(255u, (pixels_[i + c] * 255u + alpha / 2) / alpha));
        }
    }
}

bool Bitmap::WritePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("Bitmap: nothing to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        Log::Error("Bitmap: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace platform
