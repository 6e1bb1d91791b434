/*
 * Gets the sprite atlas from a cache folder, running a helper process to fill that folder when it
 * holds nothing usable. Load tries the cache, then a bake into it, then a bake into a scratch
 * folder, and takes the first atlas that reads back; a shipped folder replaces this whole search.
 * The pictures travel through files, and the helper's standard error carries only messages.
 * Failures give an empty atlas, except a data error that names its file, which is thrown.
 */
#include "app/SpriteBaker.h"

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): POSIX mkdtemp

#include <array>
#include <fstream>
#include <optional>
#include <system_error>
#include "platform/core/NumberText.h"

#include "platform/core/StopSignal.h"
#include "platform/device/ChildProcess.h"
#include "platform/device/Device.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"

namespace app {
namespace {

using platform::Log;
using platform::SpriteAtlas;

// Cuts line breaks and spaces from the end only; text made of nothing else becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// `ran` without an atlas tells Load that the helper did its work but the folder did not keep it,
// the one case worth a second bake elsewhere.
struct Baked {
    bool ran = false;  // the helper ended well, whether or not the cache could be read
    std::optional<SpriteAtlas> atlas;
};

// Waits for the helper, then sorts out how it ended. Not started, stopped and timed out are ruled
// out first, because the exit code tells something only about a helper that ended by itself.
Baked Bake(const std::filesystem::path& folder, float scale, const std::filesystem::path& into,
           const std::filesystem::path& helper, std::chrono::milliseconds deadline) {
    platform::ChildProcess::Limits limits;
    limits.deadline = deadline;
    limits.maxErrors = SpriteBaker::MAX_HELPER_ERRORS;
    // Lets a stop signal cut the wait short instead of holding the program until the deadline.
    limits.stop = [] { return platform::StopSignal::Requested(); };
    const platform::ChildProcess::Result run =
        platform::ChildProcess::Run(helper,
                                    {"--folder", folder.string(), "--scale",
                                     SpriteBaker::ScaleText(scale), "--cache", into.string()},
                                    limits);
    const std::string name = helper.filename().string();
    if (!run.started) {
        Log::Error("SpriteAtlas: cannot run " + helper.string() + ": " + Trimmed(run.errors));
        return {};
    }
    if (run.droppedErrors > 0) {
        Log::Warning("SpriteAtlas: " + name + " wrote " + std::to_string(run.droppedErrors) +
                     " more bytes to its standard error than are kept; they were dropped");
    }
    if (run.stopped) {
        Log::Warning("SpriteAtlas: " + name + " was stopped by a signal; no pictures");
        return {};
    }
    if (run.timedOut) {
        Log::Error("SpriteAtlas: " + name + " did not finish within " +
                   std::to_string(deadline.count()) +
                   " ms and was killed; the game goes on without its pictures");
        return {};
    }
    // The first line break parts the path from the message: "a.svg\nbad tag\n" gives the file
    // "a.svg" and the problem "bad tag\n". With no line break, or an empty first line, there is no
    // file to name, and the status is logged below like any other failure.
    const size_t newline = run.errors.find('\n');
    if (run.exitCode == SpriteBaker::DATA_ERROR_EXIT && newline != std::string::npos &&
        newline > 0) {
        // The problem as it stands, trailing line breaks of librsvg's messages and all.
        throw platform::DataError(run.errors.substr(0, newline), "", "",
                                  run.errors.substr(newline + 1));
    }
    if (run.exitCode != 0) {
        Log::Error("SpriteAtlas: " + name + " failed with " + std::to_string(run.exitCode) + ": " +
                   Trimmed(run.errors));
        return {};
    }
    // The atlas may still be empty here; `ran` is true either way.
    return {true, SpriteAtlas::LoadCached(folder, scale, into)};
}

SpriteAtlas LoadShipped(const std::filesystem::path& folder, const std::filesystem::path& shipped) {
    std::ifstream in(shipped / SpriteBaker::SHIPPED_SCALE_FILE);
    std::string text;
    float scale = 0.0f;
    // The scale comes from the file beside the atlas, not from Load's caller. Trimmed also removes
    // the '\r' that getline leaves on a line ending in CRLF.
    if (in && std::getline(in, text) && SpriteBaker::ParseScale(Trimmed(text), scale)) {
        if (std::optional<SpriteAtlas> atlas = SpriteAtlas::LoadCached(folder, scale, shipped)) {
            return std::move(*atlas);
        }
    }
    Log::Error("SpriteAtlas: the atlas shipped in " + shipped.string() +
               " is missing or was drawn from other pictures");
    return SpriteAtlas();
}

}  // namespace

SpriteAtlas SpriteBaker::Load(const std::filesystem::path& folder, float scale,
                              const std::filesystem::path& cacheFolder,
                              const std::filesystem::path& helper,
                              std::chrono::milliseconds deadline) {
    const std::filesystem::path shipped = platform::Device::ShippedCacheFolder();
    // A shipped folder settles the matter: if its atlas does not load, the result is empty and no
    // helper is run.
    if (!shipped.empty()) {
        return LoadShipped(folder, shipped);
    }
    if (std::optional<SpriteAtlas> cached = SpriteAtlas::LoadCached(folder, scale, cacheFolder)) {
        return std::move(*cached);
    }
    Baked baked = Bake(folder, scale, cacheFolder, helper, deadline);
    if (baked.atlas) {
        return std::move(*baked.atlas);
    }
    if (baked.ran) {
        // The cache folder took nothing: a private scratch folder, gone again once read.
        Log::Warning("SpriteAtlas: cannot write the cache " + cacheFolder.string());
        std::error_code error;
        // mkdtemp overwrites the six X's in place, so the string must be writable, and afterwards
        // it holds the name of the folder just created.
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "merge-arena-sprites-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr) {
            const std::filesystem::path scratch(pattern);
            // The second bake gets the full deadline again, so Load can wait up to twice that
            // long.
            baked = Bake(folder, scale, scratch, helper, deadline);
            // The atlas has been read by now. The error_code overload keeps a failed removal from
            // throwing, and its result is ignored.
            std::filesystem::remove_all(scratch, error);
            if (baked.atlas) {
                return std::move(*baked.atlas);
            }
        }
        Log::Error("SpriteAtlas: the pictures were drawn but could not be read back from " +
                   cacheFolder.string());
    }
    return SpriteAtlas();
}

std::string SpriteBaker::ScaleText(float scale) {
    return platform::NumberText::Shortest(scale);
}

// Leaves `scale` untouched when the text is not a number.
bool SpriteBaker::ParseScale(const std::string& text, float& scale) {
    const std::optional<float> value = platform::NumberText::ParseFloat(text);
    if (!value) {
        return false;
    }
    scale = *value;
    return true;
}

}  // namespace app
