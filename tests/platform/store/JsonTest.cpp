/*
 * Checks JSON text handling and the error messages of JSON data files. The first tests call
 * JsonText directly for output order, trailing NULs and the nesting limit. The fixture tests write
 * a small file, load it as a JsonAsset and compare the DataError text, which should lead from the
 * file through the entry to the field. Nested builds the deep texts for both groups.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/crypto/CipherSettings.h"
#include "platform/json/DataError.h"
#include "platform/json/JsonAsset.h"
#include "platform/json/JsonText.h"
#include "platform/store/ScratchFolder.h"

namespace platform {
namespace {

TEST(JsonText, WritesCompactlyInInsertionOrderAndSkipsTrailingNuls) {
    JsonText::Json j;
    // Added out of alphabetical order on purpose: a sorted map would write "alpha" first.
    j["zeta"] = 1;
    j["alpha"] = nlohmann::ordered_json::array({true, "x"});
    EXPECT_EQ(JsonText::Write(j), R"({"zeta":1,"alpha":[true,"x"]})");
    std::string padded = R"({"a":1})" + std::string(11, '\0');
    EXPECT_EQ(JsonText::Parse(padded)["a"], 1);
    // Only trailing NULs go: one inside the text is still an error.
    EXPECT_THROW(JsonText::Parse(std::string("{\"a\":\0 1}", 9)), nlohmann::json::parse_error);
    // With the NULs gone an empty text is left, and that is not valid JSON.
    EXPECT_THROW(JsonText::Parse(std::string(16, '\0')), nlohmann::json::parse_error);
}

// Wraps the inner text in alternating arrays and objects, starting with an array: Nested(3) is
// [{"k":[1]}]. It loops instead of recursing, so a depth of 200000 costs no stack.
std::string Nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += i % 2 == 0 ? "[" : R"({"k":)";
    }
    text += inner;
    // Closes from the innermost level outwards; the same even and odd test pairs each bracket with
    // its opener.
    for (int i = depth - 1; i >= 0; --i) {
        text += i % 2 == 0 ? "]" : "}";
    }
    return text;
}

// Copying, comparing and writing a JSON value recurse once a level: text nested deeper than
// any of the game's formats is refused while parsing, before a value of that depth exists.
TEST(JsonText, NestingDeeperThanTheLimitIsRefusedAtParse) {
    struct Case {
        std::string text;
        int depth;
        bool refused;
        size_t byte;  // the parser's 1-based offset of the bracket that passed the limit
    };
    // The 17th opening bracket of Nested() follows eight "[" and eight {"k": (5 bytes).
    const size_t seventeenth = 8 + 8 * 5 + 1;
    const Case cases[] = {
        {Nested(JsonText::MAX_DEPTH), JsonText::MAX_DEPTH, false, 0},
        {Nested(JsonText::MAX_DEPTH + 1), JsonText::MAX_DEPTH + 1, true, seventeenth},
        {Nested(200000), 200000, true, seventeenth},
        {Nested(200000) + std::string(8, '\0'), 200000, true, seventeenth},
        // Brackets inside strings are text, escaped quotes included.
        {R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"[[[[[[[[[[[[[[[[[[[[[[[["])", 1, false, 0},
        // Unbalanced: as deep as the opening brackets go.
        {std::string(100, '['), 100, true, 17},
    };
    for (const Case& c : cases) {
        // Depth reports the full nesting, such as 200000, and does not stop counting at the limit.
        EXPECT_EQ(JsonText::Depth(c.text), c.depth) << c.text.substr(0, 40);
        if (c.refused) {
            try {
                JsonText::Parse(c.text);
                ADD_FAILURE() << "parsed " << c.text.substr(0, 40);
            } catch (const nlohmann::json::parse_error& e) {
                EXPECT_NE(std::string(e.what()).find("nested deeper than 16 levels"),
                          std::string::npos)
                    << e.what();
                // Named at the bracket that passed the limit.
                EXPECT_EQ(e.byte, c.byte) << e.what();
            }
            // The same refusal without an exception: the result is empty.
            EXPECT_FALSE(JsonText::TryParse(c.text));
        } else {
            // Writing the value back recurses through its levels, so a text right at the limit has
            // to survive that as well.
            EXPECT_NO_THROW(JsonText::Parse(c.text).dump()) << c.text.substr(0, 40);
        }
    }
}

class JsonAssetTest : public ::testing::Test {
protected:
    // Every call replaces the same data.json, so a test that needs two files at once cannot get
    // them from here. The stream is closed before the path is returned.
    std::filesystem::path Write(const std::string& text) {
        auto file = folder_.Path() / "data.json";
        std::ofstream(file) << text;
        return file;
    }
    // Returns the message of a DataError. Another exception type passes through and fails the
    // test, so the callers check the type as well as the text.
    std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const DataError& e) {
            return e.what();
        }
        return "no error";
    }
    // GoogleTest builds a new fixture object for each test, so each starts with an empty folder.
    ScratchFolder folder_;
};

TEST_F(JsonAssetTest, ErrorsNameFileEntryAndField) {
    // Holds two faults. Reading the whole entry stops at keyTable, so the range of keyFactor is
    // checked below by a direct call.
    auto file = Write(R"({"save": {"keyTable": [1, 2], "keyFactor": 300}})");
    std::string name = file.string();
    EXPECT_EQ(ErrorOf([&] { CipherSettings::Read(JsonAsset::Load(file), "save"); }),
              name + ": entry save: field \"keyTable\": must hold 32 bytes, found 2");
    // A missing top-level name is reported as a field of the file, without an entry part.
    EXPECT_EQ(ErrorOf([&] { CipherSettings::Read(JsonAsset::Load(file), "sheets"); }),
              name + ": field \"sheets\": is missing");
    auto asset = JsonAsset::Load(file);
    EXPECT_EQ(ErrorOf([&] { asset.IntInRange(asset.Root()["save"], "save", "keyFactor", 0, 255); }),
              name + ": entry save: field \"keyFactor\": 300 is outside 0..255");
    EXPECT_EQ(ErrorOf([&] { asset.Int32(asset.Root()["save"], "save", "keyTable"); }),
              name + ": entry save: field \"keyTable\": must be an integer, found [1,2]");
}

TEST_F(JsonAssetTest, MissingAndMalformedFiles) {
    auto missing = folder_.Path() / "none.json";
    EXPECT_EQ(ErrorOf([&] { JsonAsset::Load(missing); }),
              missing.string() + ": cannot open the file");
    // The text ends where the value of "a" should start, so the field is already known when
    // parsing fails.
    auto bad = Write("{\"a\": ");
    EXPECT_NE(
        ErrorOf([&] { JsonAsset::Load(bad); }).find(bad.string() + ": field \"a\": not valid JSON"),
        std::string::npos);
}

// A number too large for any type stops the parser itself; the message still names the file,
// the entry and the field it was found in.
TEST_F(JsonAssetTest, ParserFaultsNameWhereTheyAre) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The exponents go beyond a double, whose largest value is about 1.8e308. The place is a path
    // to the enclosing entry plus the field, and an array item is named by its index: the third
    // number of keyTable is field "[2]". The last case is a syntax error, which gets other wording
    // but the same path.
    for (Case c : {
             Case{R"({"speed": 1e400})", R"(: field "speed": cannot be read: )"},
             Case{R"({"units": [{"a": 1}, {"speed": -1e400}]})",
                  R"(: entry units[1]: field "speed": cannot be read: )"},
             Case{R"({"levels": [{"enemies": [{"x": 1}, {"xzPos": {"x": 1e999}}]}]})",
                  R"(: entry levels[0].enemies[1].xzPos: field "x": cannot be read: )"},
             Case{R"({"save": {"keyTable": [1, 2, 1e400]}})",
                  R"(: entry save.keyTable: field "[2]": cannot be read: )"},
             Case{R"([1e400])", R"(: field "[0]": cannot be read: )"},
             Case{R"({"a": [1, 2], "b": {"c": tru}})", R"(: entry b: field "c": not valid JSON)"},
         }) {
        auto file = Write(c.text);
        std::string error = ErrorOf([&] { JsonAsset::Load(file); });
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test. What follows is the parser's own wording and is left open.
        EXPECT_EQ(error.rfind(file.string() + c.where, 0), 0u) << c.text << "\n" << error;
    }
}

TEST_F(JsonAssetTest, DeepNestingIsADataErrorNamingTheFile) {
    // The parser's refusal must arrive as a DataError with the path, like other faults in a file.
    auto file = Write(R"({"levels": )" + Nested(100000) + "}");
    const std::string error = ErrorOf([&] { JsonAsset::Load(file); });
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("nested deeper than 16 levels"), std::string::npos) << error;
}

TEST_F(JsonAssetTest, Int32RejectsWhatDoesNotFit) {
    // Built in memory, with "mem" in the place of a path. 2147483648 is one more than an int32 can
    // hold, while -2147483648 is the smallest that fits.
    JsonAsset asset("mem", nlohmann::ordered_json::parse(
                               R"({"big": 2147483648, "ok": -2147483648, "f": 1.5})"));
    EXPECT_EQ(asset.Int32(asset.Root(), "", "ok"), INT32_MIN);
    EXPECT_THROW(asset.Int32(asset.Root(), "", "big"), DataError);
    // A fraction is refused, not cut to 1.
    EXPECT_THROW(asset.Int64(asset.Root(), "", "f"), DataError);
}

}  // namespace
}  // namespace platform
