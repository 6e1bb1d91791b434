/*
 * Builds a WAV file in memory, a 44-byte header followed by the samples, and can write those bytes
 * to disk. The small Put helpers append to the growing vector, so the order of calls is the file
 * layout.
 */
#include "platform/audio/WavEncoder.h"

#include <fstream>

#include "platform/log/Log.h"

namespace platform {
namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

// Low half first, and PutU16 puts the low byte first: 0x12345678 becomes 78 56 34 12.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

// The array of five is four letters and the terminator, which is not written; a tag of another
// length does not compile.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<uint8_t> WavEncoder::Encode(const SoundClip& clip) {
    const auto channels = static_cast<uint32_t>(clip.ChannelCount());
    const auto rate = static_cast<uint32_t>(clip.SampleRate());
    // A streamed clip is rendered whole for the file, and only for as long as this takes.
    const std::vector<int16_t> rendered =
        clip.IsStreamed() ? clip.Render() : std::vector<int16_t>{};
    const std::vector<int16_t>& pcm = clip.IsStreamed() ? rendered : clip.Samples();
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 100 stereo frames hold 400 data bytes, giving 436 here and
    // 444 bytes in all.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // Written byte by byte so the file is little-endian on any host.
    for (int16_t s : pcm) {
        PutU16(out, static_cast<uint16_t>(s));
    }
    return out;
}

bool WavEncoder::WriteFile(const SoundClip& clip, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // A failed open or write leaves the stream in a failed state, and closing first flushes the
    // buffer, so this one test covers all three.
    if (!file) {
        Log::Error("Could not write sound file " + path.string());
        return false;
    }
    return true;
}

}  // namespace platform
