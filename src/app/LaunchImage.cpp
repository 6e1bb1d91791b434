/*
 * Shows a stored picture as a window's first frame or, when none fits, keeps this run's first
 * frame for the next start. The constructor starts the read on a worker and ShowStored collects
 * it. If nothing was shown, KeepFirstFrame reads the drawn frame back into captured_, and
 * AfterFirstFrame moves it to a second worker that writes the file. shown_ and kept_ limit this to
 * one capture, and to none once a stored picture was shown.
 */
#include "app/LaunchImage.h"

#include <utility>

#include "platform/core/WorkerThread.h"
#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Window.h"

namespace app {

using platform::LaunchPicture;
using platform::Log;

LaunchImage::LaunchImage(const Options& options, const std::filesystem::path& cacheFolder,
                         bool enabled)
    : options_(options),
      file_(File(cacheFolder, options.window)),
      enabled_(enabled && LaunchPicture::Supported()) {
    // When disabled, read_ keeps no shared state, which ShowStored tests with valid(). The worker
    // gets its own copy of the path and does not touch this object.
    if (enabled_) {
        read_ = platform::StartInBackground([file = file_] { return LaunchPicture::Read(file); });
    }
}

LaunchImage::~LaunchImage() {
    Finish();
}

std::filesystem::path LaunchImage::File(const std::filesystem::path& cacheFolder,
                                        glm::ivec2 window) {
    // A 540x960 window gives launch-540x960.picture, so each requested size has a file of its own.
    return cacheFolder /
           ("launch-" + std::to_string(window.x) + "x" + std::to_string(window.y) + ".picture");
}

std::string LaunchImage::Key(const Options& options, const platform::Window& window) {
    // The sample count goes in as the option holds it: the default is written as -1, not as the
    // number it leads to.
    return "program " + LaunchPicture::ProgramStamp() + "\nfont " +
           LaunchPicture::FileStamp(platform::FontAtlas::DefaultFontPath()) + "\nassets " +
           options.assetsDir + "\nwindow " + std::to_string(options.window.x) + "x" +
           std::to_string(options.window.y) + "\nsafe area top " +
           std::to_string(options.safeAreaTop) + "\nmsaa " + std::to_string(options.msaa) +
           "\ndeveloper " + std::to_string(options.developer ? 1 : 0) + "\nvideo " +
           window.VideoDriver() + "\ngl " + window.GlVersion() + " on " + window.GlRenderer();
}

bool LaunchImage::ShowStored(platform::Window& window) {
    if (!enabled_ || !read_.valid()) {
        return false;
    }
    // Blocks until the worker has read the file. get() also empties the future, so a second call
    // returns false at the check above.
    platform::StoredLaunchPicture loaded = read_.get();
    if (loaded.picture) {
        loaded.problem =
            loaded.picture->Mismatch(Key(options_, window), window.DrawableSize(), window.IsGles());
    }
    if (!loaded.problem.empty()) {
        // A first start has none; anything else is worth a line, and is replaced.
        if (loaded.problem != "missing") {
            Log::Info("Launch picture " + file_.string() + " " + loaded.problem + "; not shown");
        }
        return false;
    }
    // Returning false here leaves shown_ unset, so KeepFirstFrame still captures this start's own
    // frame.
    if (!window.ShouldRender() || !loaded.picture->Draw(window, file_.parent_path())) {
        return false;
    }
    // Must come before SwapBuffers: the back buffer's contents are undefined after a swap.
    if (!options_.launchScreenshot.empty()) {
        // What the window is about to show, read back from it, not the file's copy.
        const LaunchPicture shown =
            LaunchPicture::Capture(window.DrawableSize(), window.IsGles(), std::string());
        platform::Bitmap image(shown.Size().x, shown.Size().y);
        image.Data() = shown.TopDownRgba();
        // PNG stores straight alpha, so the colours are divided by their alpha first.
        image.Unpremultiply();
        if (!image.WritePng(options_.launchScreenshot)) {
            Log::Error("Cannot write the screenshot " + options_.launchScreenshot);
        }
    }
    window.SwapBuffers();
    shown_ = true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - options_.started);
    Log::Info("Launch picture shown");
    Log::Info("First frame presented " + std::to_string(ms.count()) + " ms after start");
    return true;
}

void LaunchImage::KeepFirstFrame(const platform::Window& window) {
    if (!enabled_ || shown_ || kept_) {
        return;
    }
    kept_ = true;
    captured_.emplace(
        LaunchPicture::Capture(window.DrawableSize(), window.IsGles(), Key(options_, window)));
}

void LaunchImage::AfterFirstFrame(const platform::Window& window) {
    if (!captured_) {
        return;
    }
    // Written once the frame is up, so the worker's disk and memory work stays out of its way.
    write_ = platform::StartInBackground(
        [file = file_, picture = std::move(*captured_)] { return picture.Write(file); });
    // A moved-from optional still counts as filled; without the reset a second call would write an
    // emptied picture.
    captured_.reset();
    LaunchPicture::PrepareDraw(window.IsGles(), file_.parent_path());
}

void LaunchImage::Finish() {
    // The future is valid only while a write is uncollected, so the destructor may follow an
    // explicit Finish without calling get() twice.
    if (write_.valid()) {
        write_.get();
    }
}

}  // namespace app
