/*
 * Checks the crypto helpers against published vectors and known digests, then at the edges of
 * their input: partial blocks, keys of the wrong length, malformed Base64 and broken UTF-8. Bad
 * keys, blocks and Base64 must raise a CryptoError, while UTF-8 decoding never fails here and puts
 * replacement characters in place of bad bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Utf8.h"

namespace platform {
namespace {

// Two digits make one byte, so "0f" gives 15. A single digit left at the end is dropped.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt), first two blocks.
const Bytes NIST_KEY = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes NIST_IV = FromHex("000102030405060708090a0b0c0d0e0f");
// Two blocks of 16 bytes, so the second also tests the chaining: it is combined with the first
// cipher block before it is encrypted.
const Bytes NIST_PLAIN =
    FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const Bytes NIST_CIPHER =
    FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");

TEST(Aes256Cbc, MatchesTheNistVectorWithoutAddedPadding) {
    Aes256Cbc aes(NIST_KEY, NIST_IV);
    EXPECT_EQ(aes.Encrypt(NIST_PLAIN), NIST_CIPHER);
    EXPECT_EQ(aes.Decrypt(NIST_CIPHER), NIST_PLAIN);
    // Each operation restarts from the vector.
    EXPECT_EQ(aes.Encrypt(NIST_PLAIN), NIST_CIPHER);
}

TEST(Aes256Cbc, ZeroPadsToWholeBlocksAndRemovesNothing) {
    Aes256Cbc aes(NIST_KEY, NIST_IV);
    struct Case {
        size_t plain;
        size_t cipher;
    };
    // Lengths round up to a multiple of 16: 17 becomes 32, 16 stays 16 and empty input stays
    // empty.
    for (Case c : {Case{0, 0}, Case{1, 16}, Case{5, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32},
                   Case{32, 32}, Case{33, 48}}) {
        Bytes plain(c.plain, 0x41);
        Bytes cipher = aes.Encrypt(plain);
        EXPECT_EQ(cipher.size(), c.cipher) << c.plain;
        Bytes back = aes.Decrypt(cipher);
        Bytes expected = plain;
        // Decrypting keeps the padding: 5 bytes come back as 16, the last 11 of them zero. Plain
        // data may end in zeros itself, so the caller has to know where it stops.
        expected.resize(c.cipher, 0);
        EXPECT_EQ(back, expected) << c.plain;
    }
}

TEST(Aes256Cbc, RejectsPartialBlocksAndBadKeys) {
    Aes256Cbc aes(NIST_KEY, NIST_IV);
    EXPECT_THROW(aes.Decrypt(Bytes(15)), CryptoError);
    EXPECT_THROW(aes.Decrypt(Bytes(17)), CryptoError);
    // 16 bytes would be a valid AES-128 key, but only 32 are accepted here. The vector must be one
    // block of 16.
    EXPECT_THROW(Aes256Cbc(Bytes(16), NIST_IV), CryptoError);
    EXPECT_THROW(Aes256Cbc(NIST_KEY, Bytes(32)), CryptoError);
}

TEST(Base64, EncodesTheRfcVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    for (Case c :
         {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(Base64::Encode(ToBytes(c.plain)), c.encoded);
        EXPECT_EQ(Base64::Decode(c.encoded), ToBytes(c.plain));
    }
    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    std::string text = Base64::Encode(all);
    // 256 bytes make 85 groups of three and one byte over, so 86 groups of four characters: 344.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, StrictDecodingNamesTheFault) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The length is checked before the characters, so the newline in the second case is reported
    // as a wrong length of 5. An equals sign counts only as padding at the very end and after at
    // least two characters of its group, hence index 1 for "Z===" and index 2 for "Zg==Zg==".
    for (Case c : {Case{"abc", "multiple of 4"}, Case{"Zm9v\n", "multiple of 4"},
                   Case{"Zm 9", "invalid character at index 2"},
                   Case{"Zm9-", "invalid character at index 3"},
                   Case{"Z===", "invalid character at index 1"},
                   Case{"Zg==Zg==", "invalid character at index 2"},
                   Case{"====", "invalid character at index 0"}}) {
        try {
            Base64::Decode(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const CryptoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

TEST(Digest, KnownDigestsInBothCases) {
    EXPECT_EQ(Digest::ToHex(Digest::Md5(ToBytes("")), true), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Digest::ToHex(Digest::Md5(ToBytes("abc")), false),
              "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::ToHex(Digest::Sha256(ToBytes("abc")), true),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    };
    // Bytes that cannot belong together are replaced one by one: C0 never starts a sequence, A0
    // may not follow ED, nor 90 follow F4. E2 82 is a proper start that lacks its last byte, so
    // both become a single replacement, and an "A" after it is kept.
    for (const Case& c : {
             Case{"plain", "plain"},
             Case{"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
             Case{"a\xFF"
                  "b",
                  "a" + R + "b"},
             Case{"\xC0\xAF", R + R},                  // overlong
             Case{"\xED\xA0\x80", R + R + R},          // surrogate
             Case{"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
             Case{"\xE2\x82", R},                      // cut short: one maximal subpart
             Case{"\xE2\x82"
                  "A",
                  R + "A"},
             Case{std::string("\0x", 2), std::string("\0x", 2)},
         }) {
        EXPECT_EQ(Utf8::Decode(c.in), c.out);
    }
    EXPECT_EQ(Utf8::Encode("\xC3\xA9"), (Bytes{0xC3, 0xA9}));
}

}  // namespace
}  // namespace platform
