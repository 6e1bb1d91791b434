#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/render/LaunchPicture.h"

namespace platform {
class Window;
}

namespace app {

// The launch picture of a window run: the last start's first frame of the loading screen,
// shown the moment the window is up, and kept from this start's first frame when none
// valid was found.
class LaunchImage {
public:
    // Starts reading the stored picture beside the window's creation. `enabled` is false for
    // runs that do not open on the loading screen, and in the browser.
    LaunchImage(const Options& options, const std::filesystem::path& cacheFolder, bool enabled);
    ~LaunchImage();
    LaunchImage(const LaunchImage&) = delete;
    LaunchImage& operator=(const LaunchImage&) = delete;

    // Right after the window and its context are up, as its first frame: shows the stored
    // picture when it fits this window, and says so in the log. True when it was shown.
    bool ShowStored(platform::Window& window);
    bool Shown() const { return shown_; }
    // After the loading screen's first frame is drawn, before its swap: reads it back for
    // the next start when none was shown.
    void KeepFirstFrame(const platform::Window& window);
    // After that frame is on screen: writes it on a worker and makes ready what the next
    // start needs to show it.
    void AfterFirstFrame(const platform::Window& window);
    // Waits for the write, if one runs.
    void Finish();

    // Everything that changes the loading screen's first frame, but the window's drawable
    // size (in the header): the program's build, the font, the options and the GL device.
    static std::string Key(const Options& options, const platform::Window& window);
    static std::filesystem::path File(const std::filesystem::path& cacheFolder, glm::ivec2 window);

private:
    Options options_;
    std::filesystem::path file_;
    bool enabled_ = false;
    bool shown_ = false;
    bool kept_ = false;
    std::optional<platform::LaunchPicture> captured_;  // read back, not yet handed to write_
    std::future<platform::StoredLaunchPicture> read_;
    std::future<bool> write_;
};

}  // namespace app
