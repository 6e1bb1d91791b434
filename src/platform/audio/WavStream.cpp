/*
 * Presents a clip as a read-only, seekable SDL stream. Open builds a Source, stores it in the
 * stream's user data and installs the callbacks, which all reach it through SourceOf. To them the
 * file is one run of bytes, the head followed by the body, with a single position that Seek sets
 * and Read advances. Close ends the life of both the Source and the stream.
 */
#include "platform/audio/WavStream.h"

#include <SDL_endian.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/WavEncoder.h"

namespace platform {
namespace {

struct Source {
    SoundClipPtr clip;
    std::vector<uint8_t> head;  // the header, or on a big-endian host the whole file
    // Points into the clip's own samples and owns nothing, so it is valid only while the clip
    // pointer above is held.
    const uint8_t* body = nullptr;
    size_t bodySize = 0;
    size_t position = 0;

    size_t Size() const { return head.size() + bodySize; }
};

Source& SourceOf(SDL_RWops* rw) {
    return *static_cast<Source*>(rw->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* rw) {
    return static_cast<Sint64>(SourceOf(rw).Size());
}

Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    Source& source = SourceOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = static_cast<Sint64>(source.position);
    } else if (whence == RW_SEEK_END) {
        base = static_cast<Sint64>(source.Size());
    } else if (whence != RW_SEEK_SET) {
        // SDL_SetError returns -1, which is also how a seek reports failure.
        return SDL_SetError("WavStream: unknown seek origin");
    }
    const Sint64 target = base + offset;
    if (target < 0) {
        return SDL_SetError("WavStream: seek before the start");
    }
    // A target past the end stops at the end. Read depends on this, since its unsigned subtraction
    // of position from size would otherwise wrap.
    source.position = std::min(static_cast<size_t>(target), source.Size());
    return static_cast<Sint64>(source.position);
}

size_t Read(SDL_RWops* rw, void* to, size_t size, size_t count) {
    Source& source = SourceOf(rw);
    if (size == 0) {
        return 0;
    }
    // Only whole items are delivered: with 10 bytes left, a request for five 4-byte items copies 8
    // bytes and returns 2.
    const size_t wanted = std::min(count, (source.Size() - source.position) / size) * size;
    auto* out = static_cast<uint8_t*>(to);
    size_t done = 0;
    // Takes two passes at most, one per part. With a 44-byte head, reading 8 bytes from position
    // 40 copies 4 from the head and 4 from the body.
    while (done < wanted) {
        const size_t at = source.position;
        const bool inHead = at < source.head.size();
        const uint8_t* from =
            inHead ? source.head.data() + at : source.body + (at - source.head.size());
        const size_t left = inHead ? source.head.size() - at : source.Size() - at;
        const size_t n = std::min(left, wanted - done);
        std::memcpy(out + done, from, n);
        done += n;
        source.position += n;
    }
    return done / size;
}

size_t Write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("WavStream: read only");
    return 0;
}

int Close(SDL_RWops* rw) {
    delete &SourceOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// The clip must not be null, as it is dereferenced at once.
SDL_RWops* WavStream::Open(SoundClipPtr clip) {
    auto source = std::make_unique<Source>();
    if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        source->head = WavEncoder::Encode(*clip, false);
        source->body = reinterpret_cast<const uint8_t*>(clip->Samples().data());
        source->bodySize = clip->Samples().size() * sizeof(int16_t);
    } else {
        source->head = WavEncoder::Encode(*clip);
    }
    // Moving the pointer leaves the clip where it is, so the body address stays valid; it has to
    // come after the last use of the parameter.
    source->clip = std::move(clip);
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SizeOf;
    rw->seek = Seek;
    rw->read = Read;
    rw->write = Write;
    rw->close = Close;
    // From here Close owns the Source; until now the unique_ptr would have freed it on the early
    // return.
    rw->hidden.unknown.data1 = source.release();
    return rw;
}

}  // namespace platform
