/*
 * Builds the melee and ranged stat tables, keyed by level, and publishes them through the two data
 * sheets. Deserialize makes the asset's tables first; if the store has an entry under OverrideKey,
 * it decrypts and parses it and lays its rows over copies. Publishing comes last, so a failure
 * leaves either the previous tables or the asset's pair, not a mix. CheckOverride runs the same
 * helpers and discards their results, so it refuses the same rows.
 */
#include "sheets/Deserializer.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/device/Device.h"
#include "platform/json/ErrorText.h"
#include "platform/json/JsonText.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "sheets/Security.h"

namespace {

// emplace does not overwrite, and its false result reveals a repeated level: rows of levels 0, 1,
// 1 throw at the third. Row order does not matter.
template <class Row>
std::shared_ptr<typename Row::Dictionary> BuildTable(const std::vector<Row>& rows,
                                                     const char* kind) {
    auto table = std::make_shared<typename Row::Dictionary>();
    for (const Row& row : rows) {
        if (!table->emplace(row.level, row).second) {
            throw std::invalid_argument(std::string("duplicate level ") +
                                        std::to_string(row.level) + " in the " + kind + " rows");
        }
    }
    return table;
}

// The asset's table with the override's rows in place of the rows of their levels. An override
// may leave levels out (they keep the asset's rows) but may not bring a level the asset lacks,
// repeat a level, or give hit points that are not positive or a negative damage.
template <class Row>
std::shared_ptr<typename Row::Dictionary> Apply(
    const std::shared_ptr<typename Row::Dictionary>& asset,
    const std::optional<std::vector<Row>>& rows, const char* kind) {
    // Without a list for this kind the asset's own table is shared, not copied.
    if (!rows) {
        return asset;
    }
    // A copy, so the asset's table stays intact as the fallback when a later row is refused.
    auto table = std::make_shared<typename Row::Dictionary>(*asset);
    // Maps each level to the row that gave it first, for the message: if rows 0 and 2 both give
    // level 3, the error for row 2 names row 0.
    std::map<int32_t, size_t> seen;
    for (size_t i = 0; i < rows->size(); ++i) {
        const Row& row = (*rows)[i];
        std::string where = std::string("override ") + kind + " row " + std::to_string(i) +
                            " (level " + std::to_string(row.level) + ")";
        // The range in the message comes from the row count and so presumes levels running from 0
        // without gaps: ten rows read as 0..9. The cast to a signed type makes an empty table end
        // at -1 instead of wrapping around.
        if (!asset->contains(row.level)) {
            throw std::invalid_argument(where + ": the asset has no " + kind + " row of level " +
                                        std::to_string(row.level) + " (levels 0.." +
                                        std::to_string(static_cast<int64_t>(asset->size()) - 1) +
                                        ")");
        }
        if (auto [at, fresh] = seen.emplace(row.level, i); !fresh) {
            throw std::invalid_argument(where + ": the level is also given by row " +
                                        std::to_string(at->second));
        }
        if (static_cast<int64_t>(row.hp) <= 0) {
            throw std::invalid_argument(where + ": hp must be positive, found " +
                                        std::to_string(static_cast<int64_t>(row.hp)));
        }
        if (static_cast<int32_t>(row.damage) < 0) {
            throw std::invalid_argument(where + ": damage must not be negative, found " +
                                        std::to_string(static_cast<int32_t>(row.damage)));
        }
        (*table)[row.level] = row;
    }
    return table;
}

// A missing list counts as an empty one. The static vector outlives the call, so the returned
// reference stays valid; otherwise it points into `list`, which must outlive its use.
template <class Row>
const std::vector<Row>& Rows(const std::optional<std::vector<Row>>& list) {
    static const std::vector<Row> none;
    return list ? *list : none;
}

}  // namespace

// Encrypt has to give the same text for the same input, or an entry stored under this key would
// not be found again.
std::string Deserializer::OverrideKey() {
    return Tabulix::Security::Encrypt("SerializableSet" + platform::Device::AppVersion());
}

// Repeated levels in the asset's own rows throw here too.
void Deserializer::CheckOverride(const SerializableSet& asset, const SerializableSet& override) {
    Apply(BuildTable(Rows(asset.MeleeDatas), "melee"), override.MeleeDatas, "melee");
    Apply(BuildTable(Rows(asset.RangedDatas), "ranged"), override.RangedDatas, "ranged");
}

void Deserializer::Deserialize(const SerializableSet& set) {
    // Built outside the try block, so a fault in the asset reaches the caller instead of being
    // logged as an override error.
    auto assetMelee = BuildTable(Rows(set.MeleeDatas), "melee");
    auto assetRanged = BuildTable(Rows(set.RangedDatas), "ranged");
    std::shared_ptr<MeleeDataSheet::Dictionary> melee;
    std::shared_ptr<RangedDataSheet::Dictionary> ranged;
    try {
        platform::KeyValueStore& store = platform::KeyValueStore::Shared();
        std::string key = OverrideKey();
        // Without an entry both pointers stay null, which selects the asset's tables at the end.
        if (store.HasKey(key)) {
            std::optional<std::string> value = store.GetString(key);
            if (!value) {
                throw std::runtime_error("the stat-sheet override entry is not a string");
            }
            auto override =
                platform::JsonText::FromJson<SerializableSet>(Tabulix::Security::Decrypt(*value));
            // Both tables or neither: a fault anywhere in the override is one error.
            melee = Apply(assetMelee, override.MeleeDatas, "melee");
            ranged = Apply(assetRanged, override.RangedDatas, "ranged");
        }
    } catch (...) {
        platform::Log::Error(platform::ErrorText(std::current_exception()));
        // The melee table may already be set when the ranged rows fail, so both are dropped.
        melee.reset();
        ranged.reset();
    }
    MeleeDataSheet::SetDictionary(melee ? melee : assetMelee);
    RangedDataSheet::SetDictionary(ranged ? ranged : assetRanged);
}
