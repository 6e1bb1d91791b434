/*
 * Carries out the designer's commands on the stat sheets: storing, removing and showing an
 * override, and writing the asset. An override file passes through field checks, then conversion
 * to a SerializableSet, then the game's own check, and only after that is it encrypted and put in
 * the shared store. Showing runs the load first and prints the tables it installed. Exceptions
 * derived from std::exception end as a line on the error stream and a return of 1.
 */
#include "sheets/SheetsTool.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/json/DataError.h"
#include "platform/json/ErrorText.h"
#include "platform/json/JsonAsset.h"
#include "platform/json/JsonText.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"
#include "sheets/Deserializer.h"
#include "sheets/Security.h"

namespace {

using Json = nlohmann::ordered_json;

// Field-level checks, so a designer learns which row is wrong rather than that "the override
// is unreadable" at the next start of the game.
size_t CheckList(const platform::JsonAsset& file, const char* list, size_t assetLevels) {
    // An absent or null list is no error: it counts as 0 rows, and the asset's rows stay in use.
    auto it = file.Root().find(list);
    if (it == file.Root().end() || it->is_null()) {
        return 0;
    }
    if (!it->is_array()) {
        file.Fail("", list, "must be an array");
    }
    std::map<int32_t, size_t> seen;
    for (size_t i = 0; i < it->size(); ++i) {
        std::string entry = std::string(list) + "[" + std::to_string(i) + "]";
        const Json& row = (*it)[i];
        // Levels count from 0, so an asset with 14 rows allows 0 to 13.
        auto level = static_cast<int32_t>(
            file.IntInRange(row, entry, "level", 0, static_cast<int64_t>(assetLevels) - 1));
        file.IntInRange(row, entry, "hp", 1, std::numeric_limits<int64_t>::max());
        file.IntInRange(row, entry, "damage", 0, std::numeric_limits<int32_t>::max());
        // emplace leaves an existing entry alone, so on a repeat `at` still points to the first
        // row with this level, and the message can name both.
        if (auto [at, fresh] = seen.emplace(level, i); !fresh) {
            file.Fail(entry, "level",
                      "level " + std::to_string(level) + " is also given by " + list + "[" +
                          std::to_string(at->second) + "]");
        }
    }
    return it->size();
}

template <class Row>
void PrintTable(std::ostream& out, const char* title, const typename Row::Dictionary& table) {
    out << title << " (" << table.size() << " rows)\n";
    // Wide enough for extreme values: 11 characters of level, 20 of hp, 12 of damage, two spaces
    // and a newline make 46.
    char line[96];
    std::snprintf(line, sizeof line, "%6s %20s %12s\n", "level", "hp", "damage");
    out << line;
    for (const auto& [level, row] : table) {
        // Variable arguments trigger no conversion operator, so the masked fields need explicit
        // casts to plain integers. The second cast, to long long, matches %lld where int64_t is
        // another type.
        std::snprintf(line, sizeof line, "%6d %20lld %12d\n", level,
                      static_cast<long long>(static_cast<int64_t>(row.hp)),
                      static_cast<int32_t>(row.damage));
        out << line;
    }
}

}  // namespace

int SheetsTool::WriteOverride(const std::string& jsonFile, std::ostream& out, std::ostream& err) {
    try {
        platform::JsonAsset file = platform::JsonAsset::Load(jsonFile);
        if (!file.Root().is_object()) {
            file.Fail("", "", "must be one object with \"MeleeDatas\" and/or \"RangedDatas\"");
        }
        // An override can only give levels the asset has.
        SerializableSet asset = SerializableSet::LoadAsset();
        // Both optionals can be dereferenced, because LoadAsset fills both lists or throws.
        size_t melee = CheckList(file, "MeleeDatas", asset.MeleeDatas->size());
        size_t ranged = CheckList(file, "RangedDatas", asset.RangedDatas->size());
        // Converted only after CheckList, so a bad field is reported with its row and name rather
        // than as a general JSON error.
        auto override = file.Root().get<SerializableSet>();
        // The game's own rules, so nothing is stored that the game would refuse.
        try {
            Deserializer::CheckOverride(asset, override);
        } catch (const std::invalid_argument& e) {
            // Passed on through file.Fail so that the message is tied to the input file.
            file.Fail("", "", e.what());
        }
        // Round-trip through the record so that what is stored is exactly what the game reads.
        std::string text = platform::JsonText::ToJson(override);
        platform::KeyValueStore& store = platform::KeyValueStore::Shared();
        store.SetString(Deserializer::OverrideKey(), Tabulix::Security::Encrypt(text));
        out << "Stored the stat-sheet override from " << jsonFile << " (" << melee
            << " melee rows, " << ranged << " ranged rows) in " << store.File().string() << "\n";
        return 0;
    } catch (const platform::DataError& e) {
        err << "sheets write-override: " << e.what() << "\n";
    } catch (const platform::StoreError& e) {
        err << "sheets write-override: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "sheets write-override: " << platform::ErrorText(e) << "\n";
    }
    return 1;
}

int SheetsTool::ClearOverride(std::ostream& out, std::ostream& err) {
    try {
        platform::KeyValueStore& store = platform::KeyValueStore::Shared();
        std::string key = Deserializer::OverrideKey();
        // Asked first only to tell the two outcomes apart in the output; both return 0.
        if (!store.HasKey(key)) {
            out << "No stat-sheet override in " << store.File().string() << "\n";
            return 0;
        }
        store.DeleteKey(key);
        out << "Removed the stat-sheet override from " << store.File().string() << "\n";
        return 0;
    } catch (const platform::StoreError& e) {
        err << "sheets clear-override: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "sheets clear-override: " << platform::ErrorText(e) << "\n";
    }
    return 1;
}

int SheetsTool::Show(std::ostream& out, std::ostream& err) {
    try {
        SerializableSet asset = SerializableSet::LoadAsset();
        bool hasOverride = platform::KeyValueStore::Shared().HasKey(Deserializer::OverrideKey());
        // Must come before the printing, since the dictionaries are empty until a load installs
        // tables.
        Deserializer::Deserialize(asset);
        out << "override entry: " << (hasOverride ? "present" : "none") << "\n";
        PrintTable<MeleeDataSheet>(out, "melee", *MeleeDataSheet::GetDictionary());
        PrintTable<RangedDataSheet>(out, "ranged", *RangedDataSheet::GetDictionary());
        return 0;
    } catch (const platform::DataError& e) {
        err << "sheets show: " << e.what() << "\n";
    } catch (const platform::StoreError& e) {
        err << "sheets show: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "sheets show: " << platform::ErrorText(e) << "\n";
    }
    return 1;
}

int SheetsTool::WriteAsset(const std::string& assetFile, std::ostream& err) {
    try {
        // The text is complete before the file is opened, so a failure while generating it leaves
        // an existing file untouched.
        std::string text = SerializableSet::Generate().ToAssetJson().dump(2) + "\n";
        std::ofstream file(assetFile, std::ios::binary | std::ios::trunc);
        // The flush brings buffered write errors, such as a full disk, to light here; in the
        // destructor they would go unnoticed.
        if (!file || !(file << text) || !file.flush()) {
            err << "sheets write-asset: cannot write " << assetFile << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        err << "sheets write-asset: " << platform::ErrorText(e) << "\n";
        return 1;
    }
}
