/*
 * Checks encryption and digests by sizes, round trips and fixed results. The text form of Encrypt
 * gives Base64 and its Decrypt drops trailing NULs; the byte form works on raw blocks and leaves
 * the zero padding in place. The tests share only the assets folder, which the fixture sets before
 * each body runs.
 */
#include "framework/Security.h"

#include <gtest/gtest.h>

#include "platform/crypto/CryptoError.h"
#include "platform/device/Device.h"

namespace {

class SecurityTest : public ::testing::Test {
protected:
    SecurityTest() { platform::Device::SetAssetsFolder(MA_ASSETS_DIR); }
};

TEST_F(SecurityTest, FiveByteTextIsOneBlockAndComesBackWithoutItsPadding) {
    std::string cipher = Corvane::Security::Encrypt("hello");
    // Five bytes are padded to one 16-byte block; Base64 writes 16 bytes as 24 characters, the
    // last two being "==" because one byte is left over after five groups of three.
    EXPECT_EQ(cipher.size(), 24u);
    EXPECT_EQ(cipher.substr(22), "==");
    EXPECT_EQ(Corvane::Security::Decrypt(cipher), "hello");
    platform::Bytes bytes =
        Corvane::Security::Decrypt(Corvane::Security::Encrypt(platform::ToBytes("hello")));
    platform::Bytes expected = platform::ToBytes("hello");
    expected.resize(16, 0);
    EXPECT_EQ(bytes, expected);
}

TEST_F(SecurityTest, BlockSizesAndDeterminism) {
    // A full block gets no extra padding block: 16 bytes stay 16, while 17 grow to 32.
    EXPECT_EQ(Corvane::Security::Encrypt(platform::Bytes(16, 7)).size(), 16u);
    EXPECT_EQ(Corvane::Security::Encrypt(platform::Bytes(17, 7)).size(), 32u);
    EXPECT_EQ(Corvane::Security::Encrypt(""), "");
    // Equal text must give equal cipher text, or the pinned values below could not hold.
    EXPECT_EQ(Corvane::Security::Encrypt("same text"), Corvane::Security::Encrypt("same text"));
    EXPECT_NE(Corvane::Security::Encrypt("same text"), Corvane::Security::Encrypt("same texT"));
    std::string sixteen = "0123456789abcdef";
    EXPECT_EQ(Corvane::Security::Decrypt(Corvane::Security::Encrypt(sixteen)), sixteen);
}

TEST_F(SecurityTest, StringDecryptDropsNulsTheTextItselfEndedWith) {
    // The explicit length keeps the two NULs; without it the string would end at "abc".
    std::string text = std::string("abc\0\0", 5);
    EXPECT_EQ(Corvane::Security::Decrypt(Corvane::Security::Encrypt(text)), "abc");
}

TEST_F(SecurityTest, BadInputRaises) {
    EXPECT_THROW(Corvane::Security::Decrypt("abc"), platform::CryptoError);
    // Twelve characters, a valid Base64 length, so here it is the space and the "!" that are
    // refused.
    EXPECT_THROW(Corvane::Security::Decrypt("not base64!!"), platform::CryptoError);
    // Valid Base64 of 5 bytes: not a whole block.
    EXPECT_THROW(Corvane::Security::Decrypt("aGVsbG8="), platform::CryptoError);
}

TEST_F(SecurityTest, CipherTextIsPinnedSoStoredSavesStillRead) {
    // Saves on players' devices hold these bytes; any change to the key derivation loses them.
    EXPECT_EQ(Corvane::Security::Encrypt("hello"), "ppR0KyFW2pNx+BFELn4zlw==");
    // The 25 bytes of JSON fill two blocks, 32 bytes, hence 44 Base64 characters; the seven
    // padding zeros must be gone after decryption.
    EXPECT_EQ(Corvane::Security::Decrypt("EU/b3E2XtZBV8CSA+GQUYlsVHJ6/haYPIIqhmRzL1I0="),
              R"({"score":42,"name":"ana"})");
}

TEST_F(SecurityTest, DigestsAreUpperCaseHex) {
    EXPECT_EQ(Corvane::Security::GetMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Corvane::Security::GetSha256("abc"),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    for (const char* input : {"CorvaneUserData", "x", "\xC3\xA9t\xC3\xA9"}) {
        std::string md5 = Corvane::Security::GetMD5(input);
        std::string sha = Corvane::Security::GetSha256(input);
        EXPECT_EQ(md5.size(), 32u);
        EXPECT_EQ(sha.size(), 64u);
        // The allowed set has no lower-case letters, so a change of case fails here too.
        EXPECT_EQ(md5.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(sha.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
    EXPECT_EQ(Corvane::Security::GetMD5(platform::ToBytes("abc")),
              Corvane::Security::GetMD5("abc"));
}

}  // namespace
