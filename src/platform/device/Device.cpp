/*
 * Answers questions about the machine and the installation: identifier, version, folders and peak
 * memory. The identifier and the data and assets folders are worked out on first request and kept
 * in one process-wide state, where a folder setter can replace them at any time. Overrides live
 * beside the kept values and are consulted first, so ending one brings the real answer back.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <sys/resource.h>

#include <fstream>
#include <utility>

#include "platform/crypto/Digest.h"
#include "platform/crypto/Utf8.h"
#include "platform/device/PersistentStorage.h"

namespace platform {
namespace {

struct DeviceState {
    Device::Override::Facts overrides;
    std::optional<std::string> identifier;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::filesystem::path> assetsFolder;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
DeviceState& State() {
    static DeviceState state;
    return state;
}

std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        // An unreadable file or an empty first line moves on to the next path; getline drops the
        // newline, so it never enters the hash.
        if (in && std::getline(in, id) && !id.empty()) {
            return id;
        }
    }
    return {};
}

struct SdlFree {
    void operator()(char* p) const { SDL_free(p); }
};

}  // namespace

std::string Device::UniqueIdentifier() {
    DeviceState& s = State();
    if (s.overrides.uniqueIdentifier) {
        return *s.overrides.uniqueIdentifier;
    }
    if (!s.identifier) {
        std::string id = ReadMachineId();
        // The fallback is kept as well, so a machine id that appears later goes unnoticed until
        // the next start.
        s.identifier = id.empty() ? std::string(UNSUPPORTED_IDENTIFIER)
                                  : Digest::ToHex(Digest::Sha256(Utf8::Encode(id)), false);
    }
    return *s.identifier;
}

std::string Device::AppVersion() {
    DeviceState& s = State();
    if (s.overrides.appVersion) {
        return *s.overrides.appVersion;
    }
    return MA_APP_VERSION;
}

std::filesystem::path Device::DataFolder() {
    DeviceState& s = State();
    if (!s.dataFolder) {
#ifdef __EMSCRIPTEN__
        // The page mounts its persistent storage there before the game starts.
        s.dataFolder = std::filesystem::path(PersistentStorage::WEB_DATA_FOLDER);
#else
        // SDL allocates this string, hence SdlFree; on null the working directory serves instead.
        std::unique_ptr<char, SdlFree> path(SDL_GetPrefPath("MergeArena", "MergeArena"));
        s.dataFolder = path ? std::filesystem::path(path.get()) : std::filesystem::current_path();
#endif
    }
    return *s.dataFolder;
}

void Device::SetDataFolder(std::filesystem::path folder) {
    State().dataFolder = std::move(folder);
}

int64_t Device::PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    // Linux counts it in kilobytes.
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

std::filesystem::path Device::ProgramFolder() {
    std::unique_ptr<char, SdlFree> base(SDL_GetBasePath());
    // An empty path on failure leaves AssetsFolder with the relative path "assets".
    return base ? std::filesystem::path(base.get()) : std::filesystem::path();
}

std::filesystem::path Device::AssetsFolder() {
    DeviceState& s = State();
    if (!s.assetsFolder) {
        s.assetsFolder = ProgramFolder() / "assets";
    }
    return *s.assetsFolder;
}

std::filesystem::path Device::ShippedCacheFolder() {
#ifdef __EMSCRIPTEN__
    return "/baked";
#else
    return {};
#endif
}

void Device::SetAssetsFolder(std::filesystem::path folder) {
    State().assetsFolder = std::move(folder);
}

// The snapshot is taken before the merge, and unset facts keep their current override: an outer
// version and an inner identifier both apply.
Device::Override::Override(Facts facts) : previous_(State().overrides) {
    Facts& current = State().overrides;
    if (facts.uniqueIdentifier) {
        current.uniqueIdentifier = std::move(facts.uniqueIdentifier);
    }
    if (facts.appVersion) {
        current.appVersion = std::move(facts.appVersion);
    }
}

Device::Override::~Override() {
    // Restores the whole snapshot, so nested overrides must end in reverse order of creation.
    State().overrides = std::move(previous_);
}

}  // namespace platform
