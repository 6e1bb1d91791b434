#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class Window;
struct StoredLaunchPicture;

// The first frame a start drew, kept in the cache folder and shown by the next start as soon
// as its window is up, before the renderer and the scene exist: a phone's launch image, made
// from the game's own loading screen. The pixels are the window's back buffer exactly as GL
// read it (bottom row first, in the order the context reads fastest), so showing it is one
// upload and one draw of a cached program.
//
// The file: a fixed header (magic, version, size, pixel order, key length, checksum), the
// key, then the pixels. The key names everything that changes the picture (the program's
// build, the window, its options); a file of another key or size is never shown.
class LaunchPicture {
public:
    // False in the browser, whose page shows a loading screen of its own.
    static bool Supported();
    // "size:modification time" of the running program's file: a new build never shows an old
    // picture. Empty when it cannot be told.
    static std::string ProgramStamp();
    // The same of any file (the font the picture's text is drawn with); empty when missing.
    static std::string FileStamp(const std::filesystem::path& file);

    // Reads and checks a file: its form, size and checksum. Never throws.
    static StoredLaunchPicture Read(const std::filesystem::path& file);
    // Why this picture may not be shown in a window of this drawable size and key; empty
    // when it may.
    std::string Mismatch(const std::string& key, glm::ivec2 size, bool gles) const;

    // The current context's window back buffer, as drawn and not yet swapped.
    static LaunchPicture Capture(glm::ivec2 size, bool gles, std::string key);
    // Written aside and renamed into place; logs a warning and returns false on failure.
    bool Write(const std::filesystem::path& file) const;

    // Copies the picture onto the window's back buffer (the caller swaps) and frees what it
    // made on the GPU. False, drawing nothing, when the window is not of its size. The copy's
    // program binary is kept in `programCache`, as the renderer's are.
    bool Draw(const Window& window, const std::filesystem::path& programCache) const;

    // Builds the copy's program so that its binary is in `programCache` for the next start,
    // which then shows its picture without compiling anything.
    static bool PrepareDraw(bool gles, const std::filesystem::path& programCache);

    // The file's bytes, for the checks of damaged files.
    std::vector<uint8_t> Encode() const;

    glm::ivec2 Size() const { return size_; }
    bool Bgra() const { return bgra_; }
    const std::string& Key() const { return key_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // RGBA, top row first, as a screenshot of the same frame is.
    std::vector<uint8_t> TopDownRgba() const;

    LaunchPicture(glm::ivec2 size, bool bgra, std::string key, std::vector<uint8_t> pixels);

private:
    // The header and the key: what comes before the pixels in the file.
    std::vector<uint8_t> Head() const;

    glm::ivec2 size_{0};
    bool bgra_ = false;
    std::string key_;
    std::vector<uint8_t> pixels_;
};

// What LaunchPicture::Read found: a picture, or why there is none ("missing" for no file).
struct StoredLaunchPicture {
    std::optional<LaunchPicture> picture;
    std::string problem;
};

}  // namespace platform
