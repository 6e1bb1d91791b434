/*
 * Converts between bytes and Base64 text using OpenSSL's block functions, with size limits and
 * strict input checks placed in front of them. Both directions allocate for the largest result and
 * then trim to the real length.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <climits>

#include "platform/crypto/CryptoError.h"

namespace platform {
namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Base64::Encode(const Bytes& data) {
    // Keeps the text length within int: at the limit of 1610612733 bytes it is 2147483644
    // characters.
    if (data.size() > static_cast<size_t>(INT_MAX) / 4 * 3) {
        throw CryptoError("Base64: input too large");
    }
    // The extra character holds the terminating zero that EVP_EncodeBlock writes. For 5 bytes the
    // buffer is 4 * 2 + 1 = 9, and the resize leaves 8.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                  static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

Bytes Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw CryptoError("Base64: length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
    }
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        throw CryptoError("Base64: input too large");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // Reading the second-last character is within bounds because a non-empty text has at least
        // 4 here.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    // An '=' anywhere before the counted padding fails this test. It must run before decoding,
    // since EVP_DecodeBlock itself tolerates leading white space.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!InAlphabet(text[i])) {
            throw CryptoError("Base64: invalid character at index " + std::to_string(i));
        }
    }
    Bytes data(text.size() / 4 * 3);
    // EVP_DecodeBlock takes the padding as zero bits and counts it in its result.
    int written = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) {
        throw CryptoError("Base64: cannot decode");
    }
    // "QUI=" decodes to 3 bytes with padding 1, leaving the 2 bytes of "AB".
    data.resize(static_cast<size_t>(written) - padding);
    return data;
}

}  // namespace platform
