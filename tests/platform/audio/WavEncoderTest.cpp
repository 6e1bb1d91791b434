/*
 * Turns sine clips into WAV bytes and lets SDL's reader parse them back, in mono and in stereo, so
 * that format, length and samples are judged by code other than the encoder. A second test checks
 * that a failed file write returns false and logs the path.
 */
#include "platform/audio/WavEncoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/audio/TestClips.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// SDL's own WAV reader is the judge: what it reads back must be the clip, bit for bit.
TEST(WavEncoder, SdlReadsBackTheSamePcm) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const SoundClipPtr clip = testing::SineClip("tone", 0.1, channels, 22050);
        const std::vector<uint8_t> wav = WavEncoder::Encode(*clip);
        // The header takes 44 bytes and each 16-bit sample two, so 1000 samples, counted over both
        // channels, make 2044 bytes.
        ASSERT_EQ(wav.size(), 44 + clip->Samples().size() * 2);

        SDL_AudioSpec loaded{};
        Uint8* pcm = nullptr;
        Uint32 length = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        // The argument 1 makes SDL close rw itself, also on failure. The buffer in pcm is SDL's
        // and goes back through SDL_FreeWAV.
        ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &loaded, &pcm, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(loaded.freq, 22050);
        EXPECT_EQ(loaded.channels, channels);
        EXPECT_EQ(loaded.format, AUDIO_S16LSB);
        ASSERT_EQ(length, clip->Samples().size() * 2);
        std::vector<int16_t> decoded(clip->Samples().size());
        std::memcpy(decoded.data(), pcm, length);  // the test host is little-endian
        SDL_FreeWAV(pcm);
        EXPECT_EQ(decoded, clip->Samples());
    }
}

TEST(WavEncoder, WriteFileReportsAFolderItCannotWriteTo) {
    LogCapture log;
    Log::SetStderrEnabled(false);
    const auto clip = testing::SineClip("tone", 0.01);
    const bool written = WavEncoder::WriteFile(*clip, "/nonexistent-folder/x/tone.wav");
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(written);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Could not write sound file /nonexistent-folder/x/tone.wav"));
}

}  // namespace
}  // namespace platform
