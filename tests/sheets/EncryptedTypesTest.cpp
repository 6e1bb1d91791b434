/*
 * Checks that the masked number types of the sheets return exactly what was put in, that they look
 * like plain numbers in JSON, and that the cipher for sheet text keeps its stored form. The number
 * tests go through both the conversion operators and the type-erased `Decrypt`, whose `std::any`
 * must hold the exact plain type. The JSON tests fix which tokens are accepted and which exception
 * the others raise. The cipher tests cover padding and fixed cipher texts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "sheets/EncryptedDouble.h"
#include "sheets/EncryptedFloat.h"
#include "sheets/EncryptedInt.h"
#include "sheets/EncryptedLong.h"
#include "sheets/EncryptedTypeJsonConverter.h"
#include "sheets/Security.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(EncryptedTypes, IntegersComeBackAndAreHeldMasked) {
    for (int32_t v : {0, 1, -1, 1500, INT32_MIN, INT32_MAX}) {
        Tabulix::EncryptedInt e(v);
        EXPECT_EQ(static_cast<int32_t>(e), v);
        EXPECT_EQ(std::any_cast<int32_t>(e.Decrypt()), v);
        // The mask is an exclusive or with the key, so 0 is held as the key itself. The next check
        // therefore passes for these values only while the key is not zero.
        EXPECT_EQ(e.EncryptedValue(), v ^ Tabulix::EncryptedInt::KEY());
        EXPECT_NE(e.EncryptedValue(), v);
        // The static form takes the masked number, unlike the member `Decrypt`, which takes
        // nothing and returns a `std::any`.
        EXPECT_EQ(Tabulix::EncryptedInt::Decrypt(e.EncryptedValue()), v);
        EXPECT_EQ(e.ToString(), std::to_string(v));
    }
    for (int64_t v : {int64_t{0}, int64_t{-7}, INT64_MIN, INT64_MAX}) {
        Tabulix::EncryptedLong e(v);
        EXPECT_EQ(static_cast<int64_t>(e), v);
        EXPECT_NE(e.EncryptedValue(), v);
        EXPECT_EQ(Tabulix::EncryptedLong::FromEncryptedValue(e.EncryptedValue()), v);
    }
}

// Bits are compared, not values, because a NaN is unequal even to itself and -0.0 equals 0.0; a
// plain comparison would fail on the first and miss a lost sign on the second.
TEST(EncryptedTypes, FloatsKeepTheirExactBits) {
    for (uint32_t bits : {0x80000000u /* -0.0 */, 0x7FC00001u /* NaN with payload */,
                          0xFFA12345u /* negative signalling NaN */, 0x7F800000u /* inf */,
                          0x00000001u /* smallest subnormal */, 0x3F8CCCCDu /* 1.1f */}) {
        Tabulix::EncryptedFloat e(std::bit_cast<float>(bits));
        EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(e)), bits) << std::hex << bits;
        EXPECT_EQ(std::bit_cast<uint32_t>(std::any_cast<float>(e.Decrypt())), bits);
    }
    // The same cases at 64 bits: -0.0, a NaN with a payload and a negative signalling NaN.
    for (uint64_t bits : {0x8000000000000000ull, 0x7FF8000000000ABCull, 0xFFF0000000000001ull}) {
        Tabulix::EncryptedDouble e(std::bit_cast<double>(bits));
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(e)), bits) << std::hex << bits;
    }
    // The text is the short form, 1.1 and not the float's longer exact value, and the sign of a
    // negative zero is kept.
    EXPECT_EQ(Tabulix::EncryptedFloat(1.1f).ToString(), "1.1");
    EXPECT_EQ(Tabulix::EncryptedDouble(-0.0).ToString(), "-0");
}

TEST(EncryptedTypeJsonConverter, ReadsAndWritesPlainNumbers) {
    auto hp = Json(1500).get<Tabulix::EncryptedLong>();
    EXPECT_EQ(static_cast<int64_t>(hp), 1500);
    EXPECT_EQ(Json(hp).dump(), "1500");
    EXPECT_EQ(Json(Tabulix::EncryptedInt(-3)).dump(), "-3");
    EXPECT_EQ(Json(Tabulix::EncryptedFloat(1.1f)).dump(), "1.1");
    EXPECT_EQ(Json(Tabulix::EncryptedDouble(0.5)).dump(), "0.5");
    // A floating token is accepted for an integer type when it has no fraction; 1.5 raises in the
    // next test.
    EXPECT_EQ(static_cast<int32_t>(Json(2.0).get<Tabulix::EncryptedInt>()), 2);
    EXPECT_EQ(static_cast<float>(Json(3).get<Tabulix::EncryptedFloat>()), 3.0f);
}

TEST(EncryptedTypeJsonConverter, TokensThatDoNotConvertRaise) {
    EXPECT_THROW(Json("12").get<Tabulix::EncryptedInt>(), nlohmann::json::type_error);
    EXPECT_THROW(Json(1.5).get<Tabulix::EncryptedInt>(), nlohmann::json::type_error);
    EXPECT_THROW(Json(nullptr).get<Tabulix::EncryptedDouble>(), nlohmann::json::type_error);
    // 2^31 is 2147483648, one more than INT32_MAX. The token has the right kind but does not fit,
    // so the error is `out_of_range` and not `type_error`.
    EXPECT_THROW(Json(int64_t{1} << 31).get<Tabulix::EncryptedInt>(), nlohmann::json::out_of_range);
    // 2^64 - 1 is held by the JSON value as unsigned and lies above INT64_MAX.
    EXPECT_THROW(Json(18446744073709551615ull).get<Tabulix::EncryptedLong>(),
                 nlohmann::json::out_of_range);
}

TEST(EncryptedTypeJsonConverter, OnlyProtectedTypesConvert) {
    EXPECT_TRUE(Tabulix::EncryptedTypeJsonConverter::CanConvert(typeid(Tabulix::EncryptedLong)));
    EXPECT_FALSE(Tabulix::EncryptedTypeJsonConverter::CanConvert(typeid(int64_t)));
    // Reading into an unprotected type gives an empty result and does not throw.
    EXPECT_FALSE(Tabulix::EncryptedTypeJsonConverter::ReadJson(Json(1), typeid(int)).has_value());
    // Implements the interface but decrypts to a string, so the writer finds no number type that
    // it can write.
    struct Stranger : Tabulix::IEncryptedType {
        std::any Decrypt() const override { return std::string("not a number"); }
    };
    Json out;
    EXPECT_THROW(Tabulix::EncryptedTypeJsonConverter::WriteJson(out, Stranger{}), std::bad_cast);
}

TEST(SheetSecurity, BlockSizesAndPadding) {
    EXPECT_EQ(Tabulix::Security::Encrypt(""), "");
    // Five bytes are filled with 11 zero bytes to one 16-byte block, and 16 bytes make 24 base64
    // characters. Decrypting leaves the zeros in, so the caller gets 16 bytes back.
    std::string five = Tabulix::Security::Encrypt("abcde");
    EXPECT_EQ(five.size(), 24u);
    EXPECT_EQ(Tabulix::Security::Decrypt(five), std::string("abcde") + std::string(11, '\0'));
    std::string sixteen = "0123456789ABCDEF";
    // A full block gets no extra padding block: a second one would make 32 bytes, which is 44
    // characters.
    EXPECT_EQ(Tabulix::Security::Encrypt(sixteen).size(), 24u);
    EXPECT_EQ(Tabulix::Security::Decrypt(Tabulix::Security::Encrypt(sixteen)), sixteen);
    EXPECT_THROW(Tabulix::Security::Decrypt("abc"), std::exception);
}

TEST(SheetSecurity, CipherTextIsPinnedSoStoredOverridesStillRead) {
    // Sheet overrides on devices hold these bytes; the key is its own, apart from the save's.
    EXPECT_EQ(Tabulix::Security::Encrypt("hello"), "22hIBDXtVOaYEgXABFaISw==");
    // 25 bytes of text, so 7 zero bytes fill the second block to 32.
    std::string plain = R"({"score":42,"name":"ana"})";
    EXPECT_EQ(Tabulix::Security::Decrypt("zP+GAXQVBDrmEZdvPYauJVjEqUwQvsrUtGCsw1sXAas="),
              plain + std::string(7, '\0'));
}

}  // namespace
