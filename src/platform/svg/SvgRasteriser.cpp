/*
 * Turns an SVG file into straight RGBA pixels plus the picture's unscaled size. Rasterise loads
 * the file with librsvg, checks its scaled size against the atlas limit, and only then draws it
 * through cairo and converts the pixels. A file that cannot be loaded, sized or drawn ends in a
 * DataError. The library objects belong to local owners, so a throw releases them as a return
 * does.
 */
#include "platform/svg/SvgRasteriser.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/json/DataError.h"

namespace platform {
namespace {

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

// Takes ownership of `error`: the caller must not use it afterwards. The message is copied into
// the result before the owner frees it.
std::string ErrorText(GError* error) {
    std::unique_ptr<GError, ErrorDeleter> owned(error);
    return owned ? owned->message : "unknown error";
}

}  // namespace

SpriteAtlas::SvgPicture SvgRasteriser::Rasterise(const std::filesystem::path& file, float scale) {
    SpriteAtlas::SvgPicture out;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        throw DataError(file.string(), "", "", "not a readable SVG: " + ErrorText(error));
    }
    double width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0.0 ||
        height <= 0.0) {
        throw DataError(file.string(), "", "", "the SVG needs a width and a height");
    }
    // Checked before anything is allocated: a width of 1e9 must be refused, not attempted.
    const double wide = std::ceil(width * scale - 0.01);
    // In both sizes the 0.01 absorbs rounding in the product: 10 units at a scale of 1.1f come to
    // slightly over 11, which a bare ceil would make 12 pixels.
    const double high = std::ceil(height * scale - 0.01);
    // Negated as a whole so that a NaN size is refused too; passing it also keeps huge values from
    // the int casts below.
    if (!(wide <= SpriteAtlas::MAX_PICTURE_PIXELS && high <= SpriteAtlas::MAX_PICTURE_PIXELS)) {
        char size[64];
        std::snprintf(size, sizeof size, "%.0fx%.0f", width, height);
        throw DataError(file.string(), "", "",
                        std::string("the picture is ") + size + " units, more than " +
                            std::to_string(SpriteAtlas::MAX_PICTURE_PIXELS) +
                            " pixels a side at this scale");
    }
    out.size = {static_cast<float>(width), static_cast<float>(height)};
    const int pixelsX = std::max(1, static_cast<int>(wide));
    const int pixelsY = std::max(1, static_cast<int>(high));
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsX, pixelsY));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    // Not rounded up like the surface, so the last column and row may be only partly covered.
    const RsvgRectangle viewport{0.0, 0.0, width * scale, height * scale};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        throw DataError(file.string(), "", "", "cannot be drawn: " + ErrorText(error));
    }
    cairo_surface_flush(surface.get());
    // Cairo keeps premultiplied native-endian ARGB; the image is straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    out.picture = Bitmap(pixelsX, pixelsY);
    for (int y = 0; y < pixelsY; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < pixelsX; ++x) {
            const uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            glm::u8vec4 rgba(0);
            // A fully transparent pixel stays all zero, as there is no alpha to divide by.
            if (a > 0) {
                const auto straight = [a](unsigned c) {
                    // Adding a / 2 rounds to nearest: with alpha 128, a stored 64 becomes (16320 +
                    // 64) / 128 = 128.
                    return static_cast<uint8_t>(std::min(255u, (c * 255u + a / 2) / a));
                };
                rgba = {straight((argb >> 16) & 0xff), straight((argb >> 8) & 0xff),
                        straight(argb & 0xff), static_cast<uint8_t>(a)};
            }
            out.picture.SetPixel(x, y, rgba);
        }
    }
    return out;
}

}  // namespace platform
