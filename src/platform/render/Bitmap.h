#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

// RGBA8 pixels, top row first, straight (not premultiplied) alpha.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    glm::u8vec4 Pixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::u8vec4& rgba);
    std::vector<uint8_t>& Data() { return pixels_; }
    const std::vector<uint8_t>& Data() const { return pixels_; }

    // Rows come from GL bottom-up and premultiplied; turn them into this image's layout.
    void FlipRows();
    void Unpremultiply();

    // Logs and returns false when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
