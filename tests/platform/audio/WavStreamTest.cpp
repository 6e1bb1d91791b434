#include "platform/audio/WavStream.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/TestClips.h"
#include "platform/audio/WavEncoder.h"

namespace platform {
namespace {

std::vector<uint8_t> ReadAll(SDL_RWops* rw, size_t chunk) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(chunk);
    size_t n = 0;
    while ((n = SDL_RWread(rw, buffer.data(), 1, buffer.size())) > 0) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
    }
    return bytes;
}

// The stream must be the encoder's file, byte for byte, however it is read.
TEST(WavStream, ReadsAsTheEncodedFile) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const SoundClipPtr clip = testing::SineClip("tone", 0.05, channels, 22050);
        const std::vector<uint8_t> wav = WavEncoder::Encode(*clip);
        // Chunks smaller than the header, across its end, and bigger than the file.
        for (size_t chunk : {size_t{7}, size_t{44}, size_t{1000}, wav.size() + 5}) {
            SDL_RWops* rw = WavStream::Open(clip);
            ASSERT_NE(rw, nullptr);
            EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(wav.size()));
            EXPECT_EQ(ReadAll(rw, chunk), wav) << chunk;
            SDL_RWclose(rw);
        }
    }
}

TEST(WavStream, SeeksLikeAFileAndReadsOnlyWholeItems) {
    const SoundClipPtr clip = testing::SineClip("tone", 0.01, 2, 8000);
    const std::vector<uint8_t> wav = WavEncoder::Encode(*clip);
    SDL_RWops* rw = WavStream::Open(clip);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWseek(rw, 40, RW_SEEK_SET), 40);
    EXPECT_EQ(SDL_RWseek(rw, 4, RW_SEEK_CUR), 44);
    uint8_t two[2] = {};
    ASSERT_EQ(SDL_RWread(rw, two, 2, 1), 1u);
    EXPECT_EQ(two[0], wav[44]);
    EXPECT_EQ(two[1], wav[45]);
    EXPECT_EQ(SDL_RWseek(rw, -3, RW_SEEK_END), static_cast<Sint64>(wav.size() - 3));
    // Three bytes left: one item of two, not a torn second one.
    uint8_t four[4] = {};
    EXPECT_EQ(SDL_RWread(rw, four, 2, 2), 1u);
    EXPECT_EQ(four[1], wav[wav.size() - 2]);
    EXPECT_EQ(SDL_RWtell(rw), static_cast<Sint64>(wav.size() - 1));
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(rw, two, 1, 2), 0u);
    SDL_RWclose(rw);
}

// SDL's own reader is the judge, and the stream outlives the caller's hold on the clip.
TEST(WavStream, HoldsTheClipUntilClosed) {
    SoundClipPtr clip = testing::SineClip("tone", 0.1, 2, 22050);
    const std::vector<int16_t> samples = clip->Samples();
    SDL_RWops* rw = WavStream::Open(clip);
    ASSERT_NE(rw, nullptr);
    std::weak_ptr<const SoundClip> watch = clip;
    clip.reset();
    EXPECT_FALSE(watch.expired());
    SDL_AudioSpec loaded{};
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &loaded, &pcm, &length), nullptr) << SDL_GetError();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(loaded.channels, 2);
    ASSERT_EQ(length, samples.size() * 2);
    const std::vector<int16_t> decoded(reinterpret_cast<const int16_t*>(pcm),
                                       reinterpret_cast<const int16_t*>(pcm) + samples.size());
    SDL_FreeWAV(pcm);
    EXPECT_EQ(decoded, samples);
}

}  // namespace
}  // namespace platform
