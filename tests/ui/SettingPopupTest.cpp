/*
 * Checks the settings popup: its slide, its three switches and how they act on the stored settings
 * and on the audio output. The first cases press buttons in the full game scene; the last builds
 * the popup alone on a bare canvas to leave out the music switch. Sound is judged by a recording
 * backend, whose list of calls shows both what was played and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "content/ui/SettingPopupFactory.h"
#include "framework/StoreFixture.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/SettingData.h"
#include "services/AudioManager.h"
#include "services/AudioOutput.h"
#include "ui/SettingPopup.h"

namespace {

using platform::AudioChannel;
using Call = platform::RecordingAudioBackend::Call;

// The returned pointer is dereferenced, so the engine's audio output has to be a recording one.
platform::RecordingAudioBackend& Recording(platform::Engine& engine) {
    return *engine.System<AudioOutput>().Recording();
}

// A hidden or absent element gives an empty string, so a comparison with a picture name fails
// cleanly instead of crashing the test. An element that is found must carry an Image.
std::string Picture(const std::string& suffix, platform::ui::UISystem& ui) {
    platform::SceneObject* element = ui.FindElement(suffix);
    return element != nullptr ? element->GetComponent<platform::ui::Image>()->sprite : "";
}

using SettingPopupTest = HudFixture;

// The switches show the stored values when first opened, and a second press on the way in
// only clicks: the slide is not restarted.
TEST_F(SettingPopupTest, OpeningTwiceWithinTheSlideOnlyClicksAgain) {
    // Stored before the scene exists, so the popup can only learn it from the settings. The other
    // two switches stay on, which shows that each one reads its own value.
    SettingData::MusicEnable(false);
    Start(Saved(3, 0, {}));
    driver->Step(2);
    SettingPopup& popup = *SettingPopup::I();
    // The resting place and the number of clicks so far are noted before the first press;
    // everything below is measured against them.
    glm::vec3 rest = popup.tgLocalPos;
    size_t clicks = Recording(engine()).OneShots("click").size();

    ASSERT_TRUE(Click("settingsButton"));
    EXPECT_TRUE(Shown("SettingPopup/popup/toggleGroup"));
    EXPECT_EQ(Picture("toggleGroup/musicToggle", ui()), "music_off");
    EXPECT_EQ(Picture("toggleGroup/soundToggle", ui()), "sound_on");
    EXPECT_EQ(Picture("toggleGroup/vibrationToggle", ui()), "vibration_on");
    StepSeconds(0.2);
    // A copy of the tween is kept to tell later whether the popup still runs the same one. The
    // group must be between its resting place and the raised start, otherwise the second press
    // would not fall within the slide.
    platform::Tween first = popup.showTween;
    float y = popup.toggleGroup->transform().LocalPosition().y;
    EXPECT_GT(y, rest.y);
    EXPECT_LT(y, rest.y + SettingPopup::SLIDE_HEIGHT);

    popup.ShowPopup();
    // One click comes from the button and one from this call. No frame passes before the height is
    // compared, so it must match exactly; a restarted slide would have jumped back to the top.
    EXPECT_EQ(Recording(engine()).OneShots("click").size(), clicks + 2);
    EXPECT_TRUE(popup.showTween == first);
    EXPECT_EQ(popup.toggleGroup->transform().LocalPosition().y, y) << "not sent back up";
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(popup.toggleGroup->transform().LocalPosition().y, rest.y);

    ASSERT_TRUE(Click("toggleGroup/closeButton"));
    StepSeconds(SettingPopup::ANIM_TIME + 0.05);
    EXPECT_FALSE(Shown("SettingPopup/popup"));
    // Closing leaves the group raised by the full slide height, which is where the next opening
    // has to begin.
    EXPECT_FLOAT_EQ(popup.toggleGroup->transform().LocalPosition().y,
                    rest.y + SettingPopup::SLIDE_HEIGHT);
    // Opened again, it slides in from above once more.
    ASSERT_TRUE(Click("settingsButton"));
    StepSeconds(SettingPopup::ANIM_TIME + 0.05);
    EXPECT_FLOAT_EQ(popup.toggleGroup->transform().LocalPosition().y, rest.y);
}

// Sound off: the click is asked for while still audible, then the setting is stored and both
// sound channels fall silent at once; the music stays.
TEST_F(SettingPopupTest, SoundOffClicksFirstThenStoresAndMutes) {
    Start(Saved(3, 0, {}));
    driver->Step(2);
    ASSERT_TRUE(Click("settingsButton"));
    StepSeconds(0.5);
    // Cleared so that the first recorded call is the first effect of the press on the sound
    // switch.
    Recording(engine()).ClearCalls();
    ASSERT_TRUE(Click("toggleGroup/soundToggle"));

    EXPECT_FALSE(SettingData::SoundEnable());
    EXPECT_EQ(Picture("toggleGroup/soundToggle", ui()), "sound_off");
    const std::vector<Call>& calls = Recording(engine()).Calls();
    // The order matters here: if the channels were muted first, the click would be recorded at
    // volume 0. At least three calls are needed for the click and a change on each of the two
    // sound channels.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, platform::RecordingAudioBackend::CallKind::OneShot);
    // The clip may be empty, so it is checked before its name is read.
    ASSERT_TRUE(calls[0].clip);
    EXPECT_EQ(calls[0].clip->Name(), "click");
    EXPECT_EQ(calls[0].HeardVolume(), 1.0f) << "the switch's own click is heard";
    EXPECT_EQ(Recording(engine()).ChannelVolume(AudioChannel::Interface), 0.0f);
    EXPECT_EQ(Recording(engine()).ChannelVolume(AudioChannel::Sound), 0.0f);
    EXPECT_EQ(Recording(engine()).ChannelVolume(AudioChannel::Music), 1.0f);

    // The same switch turns sound back on, and the channel volume returns with it without
    // reopening the popup.
    ASSERT_TRUE(Click("toggleGroup/soundToggle"));
    EXPECT_TRUE(SettingData::SoundEnable());
    EXPECT_EQ(Recording(engine()).ChannelVolume(AudioChannel::Sound), 1.0f);
}

// A scene whose popup has no music switch: the two others work, opening and closing too.
class SettingPopupWithoutMusicTest : public StoreFixture {
protected:
    // This case has no game scene, so it owns a driver and builds what the popup needs by hand.
    platform::HeadlessDriver driver;
};

TEST_F(SettingPopupWithoutMusicTest, TheTwoOtherSwitchesWork) {
    platform::Engine& engine = driver.engine();
    engine.CreateScene("settings");
    // The audio manager is created before the popup, whose presses make clicks and change the
    // channel volumes.
    engine.CreateObject("Audio").AddComponent<AudioManager>().UseLibraryClips();
    platform::SceneObject& canvas = engine.CreateObject("UI");
    canvas.AddComponent<platform::ui::RectTransform>();
    canvas.AddComponent<platform::ui::Canvas>();
    // The last argument leaves out the music switch, so the popup's reference to it stays empty;
    // opening, closing and the other switches must cope with that.
    SettingPopup& popup = content::ui::BuildSettingPopup(canvas, nullptr, false);
    driver.Step();
    ASSERT_FALSE(popup.musicToggle);
    auto& ui = engine.System<platform::ui::UISystem>();
    EXPECT_EQ(ui.FindElement("toggleGroup/musicToggle"), nullptr);

    popup.ShowPopup();
    driver.StepSeconds(0.5);
    ASSERT_NE(ui.FindElement("toggleGroup/vibrationToggle"), nullptr);
    driver.Click(ui.ScreenCentre(*ui.FindElement("toggleGroup/vibrationToggle")));
    driver.Step();
    EXPECT_FALSE(SettingData::VibrationEnable());
    driver.Click(ui.ScreenCentre(*ui.FindElement("toggleGroup/soundToggle")));
    driver.Step();
    EXPECT_FALSE(SettingData::SoundEnable());
    // With no switch to change it, the stored music setting keeps its value while sound and
    // vibration are turned off.
    EXPECT_TRUE(SettingData::MusicEnable());
    EXPECT_EQ(Recording(engine).ChannelVolume(AudioChannel::Sound), 0.0f);

    popup.HidePopup();
    driver.StepSeconds(0.5);
    EXPECT_FALSE(popup.popup->ActiveSelf());
}

}  // namespace
