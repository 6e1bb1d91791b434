/*
 * Encrypts and decrypts byte strings with AES-256-CBC through two OpenSSL contexts, one per
 * direction, set up once with the same key and vector. Encrypt pads with zero bytes and Decrypt
 * checks the length, then both hand whole blocks to Run, which rewinds its context to the stored
 * vector before processing. OpenSSL failures go through Fail, which turns the library's error
 * queue into a CryptoError.
 */
#include "platform/crypto/Aes256Cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <string>

#include "platform/crypto/CryptoError.h"

namespace platform {
namespace {

// Takes the oldest entry of OpenSSL's per-thread error queue for the message; when the queue is
// empty, the message is the fixed text alone.
[[noreturn]] void Fail(const char* what) {
    unsigned long code = ERR_get_error();
    std::string message = std::string("AES-256-CBC: ") + what;
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        message += " (";
        message += text;
        message += ")";
    }
    // Drops the remaining entries, which would otherwise show up as the cause of some later,
    // unrelated failure.
    ERR_clear_error();
    throw CryptoError(message);
}

}  // namespace

void Aes256Cbc::ContextDeleter::operator()(evp_cipher_ctx_st* ctx) const {
    EVP_CIPHER_CTX_free(ctx);
}

Aes256Cbc::Aes256Cbc(const Bytes& key, const Bytes& vector)
    : vector_(vector), encryptor_(EVP_CIPHER_CTX_new()), decryptor_(EVP_CIPHER_CTX_new()) {
    // Both sizes are checked before OpenSSL sees the pointers: it takes no lengths and would read
    // 32 and 16 bytes regardless. A throw from here on still frees the contexts, since the members
    // are already constructed.
    if (key.size() != KEY_SIZE) {
        throw CryptoError("AES-256-CBC: the key must be 32 bytes, got " +
                          std::to_string(key.size()));
    }
    if (vector.size() != BLOCK_SIZE) {
        throw CryptoError("AES-256-CBC: the initialisation vector must be 16 bytes, got " +
                          std::to_string(vector.size()));
    }
    if (!encryptor_ || !decryptor_) {
        Fail("cannot allocate a cipher context");
    }
    // Padding is ours (zero padding), so OpenSSL's PKCS#7 is switched off.
    if (EVP_EncryptInit_ex(encryptor_.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                           vector_.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(encryptor_.get(), 0) != 1) {
        Fail("cannot set up the encryptor");
    }
    if (EVP_DecryptInit_ex(decryptor_.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                           vector_.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(decryptor_.get(), 0) != 1) {
        Fail("cannot set up the decryptor");
    }
}

Aes256Cbc::~Aes256Cbc() = default;

Bytes Aes256Cbc::Encrypt(const Bytes& plain) {
    Bytes padded = plain;
    // Rounds up to whole blocks: 20 bytes give 35 / 16 * 16 = 32, while 16 stays 16 and 0 stays 0.
    // The padding length is not recorded, so a caller that needs the exact plaintext length must
    // keep it elsewhere.
    padded.resize((plain.size() + BLOCK_SIZE - 1) / BLOCK_SIZE * BLOCK_SIZE, 0);
    return Run(encryptor_.get(), padded);
}

Bytes Aes256Cbc::Decrypt(const Bytes& cipher) {
    if (cipher.size() % BLOCK_SIZE != 0) {
        throw CryptoError("AES-256-CBC: the cipher text is " + std::to_string(cipher.size()) +
                          " bytes, not a multiple of 16");
    }
    return Run(decryptor_.get(), cipher);
}

Bytes Aes256Cbc::Run(evp_cipher_ctx_st* ctx, const Bytes& input) {
    // OpenSSL counts in int; the margin of one block keeps the output buffer's size within that
    // range too.
    if (input.size() > static_cast<size_t>(INT_MAX) - BLOCK_SIZE) {
        throw CryptoError("AES-256-CBC: input too large");
    }
    // Restart from the vector: the key stays, the chaining state goes.
    if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, vector_.data(), -1) != 1) {
        Fail("cannot restart the cipher");
    }
    Bytes output(input.size() + BLOCK_SIZE);
    int written = 0;
    int total = 0;
    // Empty input skips the update, as an empty vector may have a null data pointer; written then
    // stays 0 and the result is empty.
    if (!input.empty() && EVP_CipherUpdate(ctx, output.data(), &written, input.data(),
                                           static_cast<int>(input.size())) != 1) {
        Fail("cannot process the data");
    }
    total = written;
    // With padding off this adds no bytes, but it fails if a partial block is left over, so input
    // must arrive in whole blocks.
    if (EVP_CipherFinal_ex(ctx, output.data() + total, &written) != 1) {
        Fail("cannot finish the last block");
    }
    total += written;
    output.resize(static_cast<size_t>(total));
    return output;
}

}  // namespace platform
