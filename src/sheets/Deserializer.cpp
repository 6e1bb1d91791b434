#include "sheets/Deserializer.h"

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

template <class Row>
const std::vector<Row>& Rows(const std::optional<std::vector<Row>>& list) {
    static const std::vector<Row> none;
    return list ? *list : none;
}

}  // namespace

std::string Deserializer::OverrideKey() {
    return Tabulix::Security::Encrypt("SerializableSet" + platform::Device::AppVersion());
}

void Deserializer::Deserialize(const SerializableSet& set) {
    std::shared_ptr<MeleeDataSheet::Dictionary> melee;
    std::shared_ptr<RangedDataSheet::Dictionary> ranged;
    try {
        platform::KeyValueStore& store = platform::KeyValueStore::Shared();
        std::string key = OverrideKey();
        if (store.HasKey(key)) {
            std::optional<std::string> value = store.GetString(key);
            if (!value) {
                throw std::runtime_error("the stat-sheet override entry is not a string");
            }
            auto override =
                platform::JsonText::FromJson<SerializableSet>(Tabulix::Security::Decrypt(*value));
            // Tables of the override are built here so that a repeated level in it counts as
            // an unreadable override, not as a broken asset.
            if (override.MeleeDatas) {
                melee = BuildTable(*override.MeleeDatas, "override melee");
            }
            if (override.RangedDatas) {
                ranged = BuildTable(*override.RangedDatas, "override ranged");
            }
        }
    } catch (...) {
        platform::Log::Error(platform::ErrorText(std::current_exception()));
        melee.reset();
        ranged.reset();
    }
    MeleeDataSheet::SetDictionary(melee ? melee : BuildTable(Rows(set.MeleeDatas), "melee"));
    RangedDataSheet::SetDictionary(ranged ? ranged : BuildTable(Rows(set.RangedDatas), "ranged"));
}
