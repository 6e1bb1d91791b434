/*
 * Computes MD5 and SHA-256 digests in one call each and writes bytes as hexadecimal text. Both
 * digests share Run, which differs only by the algorithm passed in and the name used in its error.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/crypto/CryptoError.h"

namespace platform {
namespace {

struct MdContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Starts with a buffer for OpenSSL's largest digest and cuts it to the size reported at the end:
// 16 bytes for MD5, 32 for SHA-256.
Bytes Run(const EVP_MD* md, const Bytes& data, const char* name) {
    std::unique_ptr<EVP_MD_CTX, MdContextDeleter> ctx(EVP_MD_CTX_new());
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    // The null test must stay first; the short circuit keeps a failed allocation or step from
    // reaching the next call.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1) {
        throw CryptoError(std::string(name) + ": digest failed");
    }
    digest.resize(size);
    return digest;
}

}  // namespace

Bytes Digest::Md5(const Bytes& data) {
    return Run(EVP_md5(), data, "MD5");
}

Bytes Digest::Sha256(const Bytes& data) {
    return Run(EVP_sha256(), data, "SHA-256");
}

std::string Digest::ToHex(const Bytes& digest, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // High half first: 0xAF gives digit 10, then digit 15, so "af" or "AF".
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

}  // namespace platform
