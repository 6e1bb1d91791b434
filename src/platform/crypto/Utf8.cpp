/*
 * Copies text to bytes and turns untrusted bytes into valid UTF-8. Decoding reads a lead byte,
 * derives the sequence length and the limits of the second byte, then counts how many bytes fit. A
 * complete sequence is copied as is; a broken one becomes a single replacement character.
 */
#include "platform/crypto/Utf8.h"

namespace platform {
namespace {

// U+FFFD in UTF-8; at three bytes it can make the output longer than the input.
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

Bytes Utf8::Encode(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string Utf8::Decode(const Bytes& bytes) {
    return Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Utf8::Decode(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte (this rules out
        // overlong forms, surrogates and code points above U+10FFFF).
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) {
                // E0 A0 80 is U+0800, the first code point that needs three bytes.
                low = 0xA0;
            } else if (c == 0xED) {
                // ED 9F BF is U+D7FF, the last code point before the surrogates.
                high = 0x9F;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) {
                // F0 90 80 80 is U+10000, and the F4 limit below ends at F4 8F BF BF, U+10FFFF.
                low = 0x90;
            } else if (c == 0xF4) {
                high = 0x8F;
            }
        } else {
            // A stray continuation byte, C0, C1 or F5 to FF: each is replaced on its own.
            out += REPLACEMENT;
            ++i;
            continue;
        }
        size_t valid = 1;
        while (valid < length && i + valid < in.size()) {
            auto next = static_cast<unsigned char>(in[i + valid]);
            bool ok = valid == 1 ? (next >= low && next <= high) : Continuation(next);
            if (!ok) {
                break;
            }
            ++valid;
        }
        if (valid == length) {
            out.append(in.substr(i, length));
        } else {
            out += REPLACEMENT;
        }
        // Skips only the bytes that fitted, so the offending byte is examined afresh: E2 82 41
        // gives one replacement and then "A".
        i += valid;
    }
    return out;
}

}  // namespace platform
