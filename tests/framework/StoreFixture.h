#pragma once

#include <gtest/gtest.h>

#include "framework/LocalData.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ScratchFolder.h"

// A fresh data folder with the program's store in it, and a LocalData that starts as in a new
// run. The shipped key material is read from the source tree's assets.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
        platform::Device::SetDataFolder(folder_.Path());
        platform::KeyValueStore::CloseShared();
        Corvane::LocalData::Reset();
    }
    ~StoreFixture() override {
        platform::KeyValueStore::CloseShared();
        Corvane::LocalData::Reset();
    }

    static platform::KeyValueStore& Store() { return platform::KeyValueStore::Shared(); }

    // A later run of the program: the store is reopened and nothing is cached.
    static void Restart() {
        platform::KeyValueStore::CloseShared();
        Corvane::LocalData::Reset();
    }

    ScratchFolder folder_;
};
