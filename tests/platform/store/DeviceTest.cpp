/*
 * Checks the form of the device identifier and the scoped overrides of device values.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Device, IdentifierIsHashedHexOrUnsupported) {
    std::string id = Device::UniqueIdentifier();
    if (id != Device::UNSUPPORTED_IDENTIFIER) {
        // A SHA-256 sized digest: 32 bytes written as 64 digits. The digit set below has no
        // capitals, so upper-case hex fails.
        EXPECT_EQ(id.size(), 64u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(Device::UniqueIdentifier(), id);
}

TEST(Device, OverridesNestAndRestore) {
    std::string id = Device::UniqueIdentifier();
    std::string version = Device::AppVersion();
    EXPECT_FALSE(version.empty());
    {
        Device::Override outer({.uniqueIdentifier = "device-a", .appVersion = "9.9"});
        {
            // A field given as {} overrides nothing, so the version read inside this scope is
            // still 9.9 from the outer override.
            Device::Override inner({.uniqueIdentifier = "device-b", .appVersion = {}});
            EXPECT_EQ(Device::UniqueIdentifier(), "device-b");
            EXPECT_EQ(Device::AppVersion(), "9.9");
        }
        EXPECT_EQ(Device::UniqueIdentifier(), "device-a");
    }
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_EQ(Device::AppVersion(), version);
}

}  // namespace
}  // namespace platform
