/*
 * Checks the battle data loading and validation from both sides: the shipped assets must pass, and
 * each table case spoils one thing and expects a DataError that says where. Level cases go in as
 * JSON text through LevelsError, unit cases alter a catalogue in memory, and security cases edit a
 * JSON file in a scratch copy of the assets. The expected messages spell out shipped unit names
 * and counts, so a change to those assets or to the wording has to be matched here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/battle/BattleData.h"
#include "content/battle/BattleDataValidator.h"
#include "content/battle/LevelList.h"
#include "platform/device/Device.h"
#include "platform/json/DataError.h"
#include "platform/json/JsonAsset.h"
#include "platform/store/ScratchFolder.h"

namespace {

using content::BattleDataValidator;
using content::UnitCatalogue;

// The unit cases spoil the result in place, so each asks for a new catalogue instead of sharing
// one.
UnitCatalogue ShippedUnits() {
    return UnitCatalogue::Load(std::filesystem::path(MA_ASSETS_DIR) / UnitCatalogue::ASSET_FILE);
}

// Returns the validator's message, or an empty string when the levels pass. Parsing the levels and
// validating them both sit inside the try, so a DataError from either is reported the same way.
// The name "levels.json" only labels the messages; the text comes from the argument.
std::string LevelsError(const std::string& json) {
    try {
        platform::JsonAsset asset("levels.json", platform::JsonAsset::Json::parse(json));
        BattleDataValidator::ValidateLevels(content::LevelList::FromJson(asset), ShippedUnits(),
                                            "levels.json");
    } catch (const platform::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(BattleDataTest, TheShippedDataPassesAndHoldsSixtyLevels) {
    // The sheets' mask is read from the assets folder.
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    // Load throws on data it refuses, which fails the test, so getting past this line is the first
    // check.
    content::BattleData data = content::BattleData::Load(MA_ASSETS_DIR);
    EXPECT_GE(data.levels->levels.size(), 60u);
    // Asserted before the loop, which would otherwise pass over an empty list without checking
    // anything.
    ASSERT_EQ(data.units->kinds.size(), 2u);
    for (const content::UnitKindData& kind : data.units->kinds) {
        EXPECT_EQ(kind.looks.size(), 14u);
    }
    // The two long-armed looks.
    const content::UnitKindData* melee = data.units->Find(MonsterType::Melee);
    // The loop below dereferences the pointer, so the test has to stop here when the kind is not
    // found.
    ASSERT_NE(melee, nullptr);
    for (size_t level : {3u, 10u}) {
        EXPECT_EQ(melee->looks[level].driver, "LongHandMonsterActionController") << level;
    }
}

TEST(BattleDataTest, BadLevelsNameTheLevelAndTheEnemy) {
    // A valid enemy on cell (0, 3), spliced in where a case needs an accepted entry before the bad
    // one. Its cell matters: the last case puts its third enemy on (0, 3) too and expects a clash
    // with enemy 1.
    const std::string ok = R"({"type": 0, "level": 0, "xzPos": {"x": 0, "y": 3}})";
    struct Case {
        std::string json;
        std::string message;
    };
    // Messages count from 1 and the JSON arrays from 0, so levels[1].enemies[1] is "level 2, enemy
    // 2". The values sit right at the limits: row 2 is one below the enemy's rows 3 to 5, column 3
    // is one past the last column 2, and level 14 is one past the last index 13.
    for (
        const Case& c : {
            Case{R"({"levels": []})", "levels.json: field \"levels\": holds no level"},
            Case{R"({"levels": [{"enemies": []}]})",
                 "levels.json: entry level 1: field \"enemies\": has no enemies"},
            Case{R"({"levels": [{"enemies": [)" + ok + R"(]}, {"enemies": [)" + ok +
                     R"(, {"type": 1, "level": 0, "xzPos": {"x": 1, "y": 2}}]}]})",
                 "levels.json: entry level 2, enemy 2: field \"xzPos\": cell (1, 2) is outside "
                 "the enemy's half (columns -2 to 2, rows 3 to 5)"},
            Case{
                R"({"levels": [{"enemies": [{"type": 0, "level": 0, "xzPos": {"x": 3, "y": 4}}]}]})",
                "outside the enemy's half"},
            Case{
                R"({"levels": [{"enemies": [{"type": 1, "level": 14, "xzPos": {"x": 0, "y": 4}}]}]})",
                "levels.json: entry level 1, enemy 1: field \"level\": 14 is beyond the 14 "
                "levels of Ranged"},
            Case{
                R"({"levels": [{"enemies": [{"type": 1, "level": -1, "xzPos": {"x": 0, "y": 4}}]}]})",
                "field \"level\": -1 is beyond"},
            Case{
                R"({"levels": [{"enemies": [{"type": 2, "level": 0, "xzPos": {"x": 0, "y": 4}}]}]})",
                "level 1, enemy 1: field \"type\""},
            Case{R"({"levels": [{"enemies": [)" + ok +
                     R"(, {"type": 1, "level": 0, "xzPos": )"
                     R"({"x": 1, "y": 3}}, {"type": 1, "level": 2, "xzPos": {"x": 0, "y": 3}}]}]})",
                 "levels.json: entry level 1, enemy 3: field \"xzPos\": cell (0, 3) is also "
                 "taken by enemy 1"},
        }) {
        std::string error = LevelsError(c.json);
        // The message is matched as a fragment, so a case may give just the part that matters.
        // Accepted levels give an empty error, which holds no fragment and fails here as well.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The shared entry passes when it stands alone, so the rejections above come from what each
    // case adds to it.
    EXPECT_EQ(LevelsError(R"({"levels": [{"enemies": [)" + ok + "]}]}"), "");
}

TEST(BattleDataTest, UnitsNeedATemplatePerKindAndEnoughRowsAndProjectiles) {
    struct Case {
        const char* name;
        // Alters the catalogue or the row counts in place. A case changes just one of the two, so
        // the other stays valid and cannot raise a different message.
        std::function<void(UnitCatalogue&, BattleDataValidator::SheetRows&)> spoil;
        std::string message;
    };
    for (const Case& c : {
             Case{"no ranged template", [](UnitCatalogue&u, auto&) { u.kinds.pop_back(); },
                  "units.json: field \"units\": no template of kind Ranged"},
             Case{"short melee sheet", [](UnitCatalogue&, auto&rows) { rows.melee = 13; },
                  "sheets.json: entry MeleeDatas: field \"level\": has 13 rows, but Melee has 14 "
                  "looks"},
             Case{"more looks than models",
                  [](UnitCatalogue&u, auto&) { u.kinds[0].looks.push_back(u.kinds[0].looks[0]); },
                  "units.json: entry units[0] (Melee): field \"looks\": has 15 looks, but there "
                  "are 14 models of each kind"},
             Case{"a long-hand driver on a look without a long arm",
                  [](UnitCatalogue&u, auto&) {
                      // Look 2 is not one of the long-armed looks 3 and 10, so this driver has no
                      // arm to work on.
                      u.kinds[0].looks[2].driver = "LongHandMonsterActionController";
                  },
                  "units.json: entry units[0] (Melee).looks[2]: field \"driver\": "
                  "\"LongHandMonsterActionController\" needs a long-armed look, and Orange "
                  "Warrior has none"},
             Case{"a long arm without the long-hand driver",
                  [](UnitCatalogue&u, auto&) {
                      // The reverse of the case above: look 10 has the long arm and loses the
                      // driver that goes with it.
                      u.kinds[0].looks[10].driver = "SuperHeroActionController";
                  },
                  "units.json: entry units[0] (Melee).looks[10]: field \"driver\": "
                  "\"SuperHeroActionController\" cannot drive the long arm of Captain Slender: "
                  "it takes LongHandMonsterActionController"},
             Case{"a driver's skill moment on a clip's",
                  [](UnitCatalogue&u, auto&) {
                      // Driver and skill would both raise the moment here, so it would come twice.
                      u.kinds[1].looks[0].driver = "SuperHeroActionController";
                  },
                  "units.json: entry units[1] (Ranged).looks[0]: field \"driver\": "
                  "\"SuperHeroActionController\" raises its own skill moment, and the skill of "
                  "Cat Archer raises one too"},
             Case{"no skill moment at all",
                  [](UnitCatalogue&u, auto&) {
                      // The opposite clash: this driver waits for the skill to raise the moment,
                      // and the skill of look 5 does not. The two cases use different looks
                      // because their skills differ in just this.
                      u.kinds[1].looks[5].driver = "GenericActionController";
                  },
                  "units.json: entry units[1] (Ranged).looks[5]: field \"driver\": "
                  "\"GenericActionController\" waits for a skill moment that the skill of "
                  "Ruby Archer never raises"},
             Case{"a kind given twice",
                  [](UnitCatalogue&u, auto&) { u.kinds.push_back(u.kinds[0]); },
                  "units.json: entry units[2] (Melee): field \"class\": a second template of "
                  "kind Melee: units[0] is one already"},
             Case{"short projectile list",
                  [](UnitCatalogue&u, auto&) { u.kinds[1].customDatas.resize(12); },
                  "units.json: entry units[1] (Ranged): field \"customDatas\": has 12 projectile "
                  "entries for 14 looks"},
         }) {
        UnitCatalogue units = ShippedUnits();
        // One sheet row for each of the 14 looks of both kinds, which is valid until a case
        // changes it.
        BattleDataValidator::SheetRows rows{14, 14};
        c.spoil(units, rows);
        try {
            BattleDataValidator::ValidateUnits(units, rows, "units.json", "sheets.json");
            // Reached only when nothing was thrown; without it, a spoiled catalogue that is
            // accepted would pass the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

// The key entries are checked when the data is loaded at start, not at the first save or
// level set-up: one message naming file, entry and field.
TEST(BattleDataTest, BadSecuritySettingsStopTheLoadNamingFileEntryAndField) {
    // Stays on the shipped assets for the whole test, while Load is given the scratch copy. The
    // two differ only in security.json.
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    using Json = platform::JsonAsset::Json;
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        std::string message;
    };
    for (const Case& c : {
             // Erasing index 0 of a JSON array removes its first element, which leaves 31 of the
             // 32 bytes.
             Case{"a key of 31 bytes", [](Json& j) { j["save"]["keyTable"].erase(0); },
                  R"(: entry save: field "keyTable": must hold 32 bytes, found 31)"},
             Case{"a byte of 300", [](Json& j) { j["sheets"]["vectorTable"][4] = 300; },
                  R"(: entry sheets: field "vectorTable[4]": must be an integer 0..255)"},
             Case{"a factor of 256", [](Json& j) { j["sheets"]["keyFactor"] = 256; },
                  R"(: entry sheets: field "keyFactor": 256 is outside 0..255)"},
             Case{"no save entry", [](Json& j) { j.erase("save"); },
                  R"(: field "save": is missing)"},
         }) {
        ScratchFolder folder;
        // Load takes a whole assets folder, so the copy has to include the subfolders.
        std::filesystem::copy(MA_ASSETS_DIR, folder.Path(),
                              std::filesystem::copy_options::recursive);
        auto file = folder.Path() / "security.json";
        // Starting from the shipped settings keeps everything valid except the field the case
        // spoils.
        Json settings = platform::JsonAsset::Load(file).Root();
        c.spoil(settings);
        // The stream is a temporary that ends with this statement, so the text is flushed and the
        // file closed before Load reads it. A named stream could still hold part of it in its
        // buffer.
        std::ofstream(file, std::ios::trunc) << settings.dump(2);
        try {
            content::BattleData::Load(folder.Path());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const platform::DataError& e) {
            // The message begins with the path of the scratch file, which is known only at run
            // time, so it is joined here.
            EXPECT_EQ(std::string(e.what()), file.string() + c.message) << c.name;
        }
    }
}

}  // namespace
