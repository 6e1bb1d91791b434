#include "sheets/SerializableSet.h"

#include <cmath>
#include <map>
#include <string>

#include "platform/device/Device.h"
#include "platform/json/JsonAsset.h"

namespace {

using Json = nlohmann::ordered_json;

template <class Row>
std::vector<Row> ReadRows(const platform::JsonAsset& asset, const char* list) {
    const Json& array = asset.Array(asset.Root(), "", list);
    std::vector<Row> rows;
    std::map<int32_t, size_t> seen;
    for (size_t i = 0; i < array.size(); ++i) {
        std::string entry = std::string(list) + "[" + std::to_string(i) + "]";
        const Json& item = array[i];
        Row row;
        row.level = static_cast<int32_t>(asset.IntInRange(item, entry, "level", 0, INT32_MAX));
        const Json& hp = asset.Object(item, entry, "hp");
        row.hp = Tabulix::EncryptedLong::FromEncryptedValue(
            asset.Int64(hp, entry + ".hp", "encryptedValue"));
        const Json& damage = asset.Object(item, entry, "damage");
        row.damage = Tabulix::EncryptedInt::FromEncryptedValue(
            asset.Int32(damage, entry + ".damage", "encryptedValue"));
        // The values are masked in the file; the rules hold for what the game plays with.
        if (int64_t plain = row.hp; plain <= 0) {
            asset.Fail(entry, "hp", "hit points must be positive, found " + std::to_string(plain));
        }
        if (int32_t plain = row.damage; plain < 0) {
            asset.Fail(entry, "damage",
                       "damage must not be negative, found " + std::to_string(plain));
        }
        if (auto [at, fresh] = seen.emplace(row.level, i); !fresh) {
            asset.Fail(entry, "level",
                       "level " + std::to_string(row.level) + " is also given by " + list + "[" +
                           std::to_string(at->second) + "]");
        }
        rows.push_back(row);
    }
    // Every level a unit can reach needs its row, so the levels run 0..n-1.
    for (int32_t level = 0; level < static_cast<int32_t>(rows.size()); ++level) {
        if (!seen.contains(level)) {
            asset.Fail(list, "level", "no row for level " + std::to_string(level));
        }
    }
    return rows;
}

template <class Row>
Json WriteRows(const std::optional<std::vector<Row>>& rows) {
    Json array = Json::array();
    for (const Row& row : rows.value_or(std::vector<Row>{})) {
        array.push_back(Json{{"level", row.level},
                             {"hp", Json{{"encryptedValue", row.hp.EncryptedValue()}}},
                             {"damage", Json{{"encryptedValue", row.damage.EncryptedValue()}}}});
    }
    return array;
}

template <class Row>
std::vector<Row> Balance(double hp0, double damage0) {
    constexpr int LEVELS = 14;
    constexpr double GROWTH = 1.95;
    std::vector<Row> rows;
    for (int level = 0; level < LEVELS; ++level) {
        double scale = std::pow(GROWTH, level);
        Row row;
        row.level = level;
        row.hp = Tabulix::EncryptedLong(std::llround(hp0 * scale));
        row.damage = Tabulix::EncryptedInt(static_cast<int32_t>(std::lround(damage0 * scale)));
        rows.push_back(row);
    }
    return rows;
}

template <class Row>
void ReadList(const Json& j, const char* key, std::optional<std::vector<Row>>& list) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        list.reset();
    } else {
        list = it->template get<std::vector<Row>>();
    }
}

}  // namespace

SerializableSet SerializableSet::LoadAsset(const std::filesystem::path& file) {
    return FromAsset(platform::JsonAsset::Load(file));
}

SerializableSet SerializableSet::FromAsset(const platform::JsonAsset& asset) {
    SerializableSet set;
    set.MeleeDatas = ReadRows<MeleeDataSheet>(asset, "MeleeDatas");
    set.RangedDatas = ReadRows<RangedDataSheet>(asset, "RangedDatas");
    return set;
}

SerializableSet SerializableSet::LoadAsset() {
    return LoadAsset(platform::Device::AssetsFolder() / ASSET_FILE);
}

Json SerializableSet::ToAssetJson() const {
    return Json{{"MeleeDatas", WriteRows(MeleeDatas)}, {"RangedDatas", WriteRows(RangedDatas)}};
}

// Balance: merging two units of level L gives one of level L+1, so that unit should be about
// as strong as the pair. The pair has twice the hit points and twice the damage per second
// spread over two bodies; one unit with each stat x1.95 comes just short of it, which keeps a
// merge worth its freed cell without making every merge a pure gain. Ranged units trade
// toughness for reach: 0.6x the hit points and 1.6x the damage of a melee unit of their level.
SerializableSet SerializableSet::Generate() {
    SerializableSet set;
    set.MeleeDatas = Balance<MeleeDataSheet>(100.0, 10.0);
    set.RangedDatas = Balance<RangedDataSheet>(60.0, 16.0);
    return set;
}

void to_json(Json& j, const SerializableSet& set) {
    j = Json::object();
    if (set.MeleeDatas) {
        j["MeleeDatas"] = *set.MeleeDatas;
    }
    if (set.RangedDatas) {
        j["RangedDatas"] = *set.RangedDatas;
    }
}

void from_json(const Json& j, SerializableSet& set) {
    if (!j.is_object()) {
        throw Json::type_error::create(
            302, std::string("the sheet set must be an object, but is ") + j.type_name(), &j);
    }
    ReadList(j, "MeleeDatas", set.MeleeDatas);
    ReadList(j, "RangedDatas", set.RangedDatas);
}
