#pragma once

#include <memory>

#include "platform/crypto/Bytes.h"

struct evp_cipher_ctx_st;

namespace platform {

// AES-256 in CBC mode with zero padding: plaintext is padded with zero bytes up to a whole
// block (an aligned or empty plaintext gets none) and decryption removes nothing. Each
// operation starts again from the initialisation vector, so equal plaintexts give equal cipher
// texts. Not thread-safe: one operation at a time per instance.
class Aes256Cbc {
public:
    static constexpr size_t KEY_SIZE = 32;
    static constexpr size_t BLOCK_SIZE = 16;

    // Throws CryptoError when the key is not 32 bytes or the vector not 16.
    Aes256Cbc(const Bytes& key, const Bytes& vector);
    ~Aes256Cbc();
    Aes256Cbc(const Aes256Cbc&) = delete;
    Aes256Cbc& operator=(const Aes256Cbc&) = delete;

    Bytes Encrypt(const Bytes& plain);
    // Throws CryptoError when the length is not a multiple of the block size.
    Bytes Decrypt(const Bytes& cipher);

private:
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* ctx) const;
    };
    using Context = std::unique_ptr<evp_cipher_ctx_st, ContextDeleter>;

    Bytes Run(evp_cipher_ctx_st* ctx, const Bytes& input);

    Bytes vector_;
    Context encryptor_;
    Context decryptor_;
};

}  // namespace platform
