/*
 * Loads the four masks together on the first request for one of them and answers later requests
 * from memory.
 */
#include "sheets/MaskSettings.h"

#include <limits>

#include "platform/device/Device.h"
#include "platform/json/JsonAsset.h"

namespace Tabulix {
namespace {

struct Masks {
    int32_t intKey;
    int64_t longKey;
    int32_t floatKey;
    int64_t doubleKey;
};

const Masks& Get() {
    // A function-local static is initialised once even with several threads calling; if loading
    // throws, it stays uninitialised and the next call tries again.
    static const Masks masks = [] {
        auto asset = platform::JsonAsset::Load(platform::Device::AssetsFolder() / "security.json");
        const auto& m = asset.Object(asset.Root(), "", "masks");
        return Masks{asset.Int32(m, "masks", "int"), asset.Int64(m, "masks", "long"),
                     asset.Int32(m, "masks", "float"), asset.Int64(m, "masks", "double")};
    }();
    return masks;
}

}  // namespace

int32_t MaskSettings::IntKey() {
    return Get().intKey;
}
int64_t MaskSettings::LongKey() {
    return Get().longKey;
}
int32_t MaskSettings::FloatKey() {
    return Get().floatKey;
}
int64_t MaskSettings::DoubleKey() {
    return Get().doubleKey;
}

}  // namespace Tabulix
