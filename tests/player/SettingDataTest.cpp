/*
 * Pins how the music, sound and vibration switches live in the key-value store: a missing key
 * reads as on, a stored number reads as on only above zero, and a switch is written as 1 or 0.
 */
#include "player/SettingData.h"

#include <gtest/gtest.h>

#include "framework/StoreFixture.h"

namespace {

class SettingDataTest : public StoreFixture {};

TEST_F(SettingDataTest, FreshInstallationHasEverythingOn) {
    EXPECT_TRUE(SettingData::MusicEnable());
    EXPECT_TRUE(SettingData::SoundEnable());
    EXPECT_TRUE(SettingData::VibrationEnable());
    EXPECT_FALSE(SettingData::GetBool("SomethingElse", false));
}

TEST_F(SettingDataTest, StoredValuesAboveZeroReadAsOn) {
    struct Case {
        int64_t stored;
        bool on;
    };
    for (Case c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        Store().SetInt("SoundEnable", c.stored);
        EXPECT_EQ(SettingData::SoundEnable(), c.on) << c.stored;
    }
}

TEST_F(SettingDataTest, SwitchesAreWrittenAsOneOrZeroAndSurviveARestart) {
    SettingData::MusicEnable(false);
    SettingData::VibrationEnable(true);
    // The fallback -9 is neither 0 nor 1, so a key that was not written cannot pass for a written
    // one.
    EXPECT_EQ(Store().GetInt("MusicEnable", -9), 0);
    EXPECT_EQ(Store().GetInt("VibrationEnable", -9), 1);
    EXPECT_FALSE(Store().HasKey("SoundEnable"));
    Restart();
    EXPECT_FALSE(SettingData::MusicEnable());
    EXPECT_TRUE(SettingData::SoundEnable());
}

}  // namespace
