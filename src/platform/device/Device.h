#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Facts about the device and the installed program. The program sets the folders at start;
// tests replace the identifier and the version with an Override.
class Device {
public:
    // What UniqueIdentifier returns where the system gives no machine identity.
    static constexpr const char* UNSUPPORTED_IDENTIFIER = "n/a";

    // SHA-256 (lower-case hex) of /etc/machine-id or /var/lib/dbus/machine-id: stable for the
    // installation, and the raw machine id never leaves the device.
    static std::string UniqueIdentifier();
    // The version of the build (the CMake project version).
    static std::string AppVersion();

    // The per-user folder for the store and logs; SDL's preference path unless set.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder);
    // The most memory this process has held resident so far (its peak RSS), in bytes; 0
    // where the system does not say.
    static int64_t PeakResidentBytes();
    // The folder of the running program (its helper programs sit beside it).
    static std::filesystem::path ProgramFolder();
    // The folder of the shipped data files; next to the executable unless set.
    static std::filesystem::path AssetsFolder();
    static void SetAssetsFolder(std::filesystem::path folder);
    // Caches drawn when the program was built and shipped with it; empty where the program
    // draws its own. The browser build cannot start helper programs, so it ships its sprite
    // atlas there.
    static std::filesystem::path ShippedCacheFolder();

    // Replaces the given facts until it goes; nesting is allowed.
    class Override {
    public:
        struct Facts {
            std::optional<std::string> uniqueIdentifier;
            std::optional<std::string> appVersion;
        };
        explicit Override(Facts facts);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Facts previous_;
    };
};

}  // namespace platform
