#include <gtest/gtest.h>

#include "platform/device/Device.h"

namespace {

// Every test reads the shipped key material and asset of the source tree.
class AssetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::Device::SetAssetsFolder(MA_ASSETS_DIR); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new AssetsEnvironment);

}  // namespace
