/*
 * Reads the ad configuration from JSON and checks the form of its fields before the rest of the
 * program gets it. Load parses the file into an asset; Read takes the SDK entry and then the local
 * provider entry, field by field in a fixed order. The first bad field ends the read through
 * asset.Fail, so a returned AdsSettings has passed the checks here. The helpers have no return
 * after Fail and rely on it throwing.
 */
#include "services/AdsSettings.h"

namespace {

using Json = platform::JsonAsset::Json;

const char* const SDK_ENTRY = "sdk";
const char* const LOCAL_ENTRY = "localProvider";

bool IsDigit(char c) {
    // A plain range test does not depend on the locale and accepts a negative char as input, which
    // std::isdigit does not.
    return c >= '0' && c <= '9';
}

bool IsKeyChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

bool IsLowerHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

std::string Text(const platform::JsonAsset& asset, const Json& object, const std::string& entry,
                 const std::string& field) {
    const Json& value = asset.Member(object, entry, field);
    // Tested before get, so a wrong type is reported with its entry and field and not as a bare
    // JSON library error.
    if (!value.is_string()) {
        asset.Fail(entry, field, "must be a string");
    }
    return value.get<std::string>();
}

std::string SdkKey(const platform::JsonAsset& asset, const Json& sdk) {
    std::string key = Text(asset, sdk, SDK_ENTRY, "SDK_KEY");
    // The key is not quoted back: it stays out of logs.
    if (key.size() != AdsSettings::SDK_KEY_LENGTH) {
        asset.Fail(SDK_ENTRY, "SDK_KEY",
                   "must be " + std::to_string(AdsSettings::SDK_KEY_LENGTH) +
                       " characters, found " + std::to_string(key.size()));
    }
    for (size_t i = 0; i < key.size(); ++i) {
        if (!IsKeyChar(key[i])) {
            // The position is counted from 1, so a bad first character is reported as character 1.
            // It locates the fault without showing the key.
            asset.Fail(SDK_ENTRY, "SDK_KEY",
                       "may hold only letters, digits, \"-\" and \"_\"; character " +
                           std::to_string(i + 1) + " is not one");
        }
    }
    return key;
}

std::string RewardedAdId(const platform::JsonAsset& asset, const Json& sdk) {
    std::string id = Text(asset, sdk, SDK_ENTRY, "REWARDED_AD_ID");
    // One flag gathers length and digits, so either fault gives the same message. Uppercase A to F
    // is refused.
    bool ok = id.size() == AdsSettings::REWARDED_AD_ID_LENGTH;
    for (char c : id) {
        ok = ok && IsLowerHex(c);
    }
    if (!ok) {
        asset.Fail(SDK_ENTRY, "REWARDED_AD_ID",
                   "must be 16 lowercase hexadecimal digits, found \"" + id + "\"");
    }
    return id;
}

// "ca-app-pub-" + 16-digit publisher number + "/" + 10-digit unit number.
std::string AppOpenAdUnitId(const platform::JsonAsset& asset, const Json& sdk) {
    static const std::string PREFIX = "ca-app-pub-";
    std::string id = Text(asset, sdk, SDK_ENTRY, "APP_OPEN_AD_UNIT_ID");
    // The prefix has 11 characters, so the slash sits at index 27 and the total is 11 + 16 + 1 +
    // 10 = 38. The size test must come first: it keeps the read at index 27 inside the string.
    bool ok = id.size() == AdsSettings::APP_OPEN_AD_UNIT_ID_LENGTH && id.starts_with(PREFIX) &&
              id[PREFIX.size() + 16] == '/';
    for (size_t i = PREFIX.size(); ok && i < id.size(); ++i) {
        // Skips the slash already checked and asks for digits at indexes 11 to 26 and 28 to 37.
        ok = i == PREFIX.size() + 16 || IsDigit(id[i]);
    }
    if (!ok) {
        asset.Fail(SDK_ENTRY, "APP_OPEN_AD_UNIT_ID",
                   "must be \"ca-app-pub-\", a 16-digit publisher number, \"/\" and a 10-digit "
                   "unit number (38 characters), found \"" +
                       id + "\"");
    }
    return id;
}

float Seconds(const platform::JsonAsset& asset, const Json& object, const std::string& field,
              double max) {
    const Json& value = asset.Member(object, LOCAL_ENTRY, field);
    if (!value.is_number()) {
        asset.Fail(LOCAL_ENTRY, field, "must be a number of seconds, found " + value.dump());
    }
    double seconds = value.get<double>();
    // Both bounds are allowed. Written as a negated range so that NaN, which fails every
    // comparison, is refused too.
    if (!(seconds >= 0.0 && seconds <= max)) {
        asset.Fail(LOCAL_ENTRY, field, value.dump() + " is outside 0.." + Json(max).dump());
    }
    return static_cast<float>(seconds);
}

platform::LocalAdSettings LocalProvider(const platform::JsonAsset& asset, const Json& local) {
    platform::LocalAdSettings s;
    s.loadSeconds = Seconds(asset, local, "loadSeconds", 600.0);
    // The upper bound fits an int, so the cast loses nothing.
    s.failFirstLoads =
        static_cast<int>(asset.IntInRange(local, LOCAL_ENTRY, "failFirstLoads", 0, 1'000'000));
    const Json& every = asset.Member(local, LOCAL_ENTRY, "failEveryLoad");
    if (!every.is_boolean()) {
        asset.Fail(LOCAL_ENTRY, "failEveryLoad", "must be true or false");
    }
    s.failEveryLoad = every.get<bool>();
    s.failErrorCode = Text(asset, local, LOCAL_ENTRY, "failErrorCode");
    if (s.failErrorCode.empty()) {
        asset.Fail(LOCAL_ENTRY, "failErrorCode", "must not be empty");
    }
    s.videoSeconds = Seconds(asset, local, "videoSeconds", 60.0);
    // Seconds lets 0 through, so it is refused here. Testing the float also catches a value such
    // as 1e-60, which narrows to 0.
    if (s.videoSeconds <= 0.0f) {
        asset.Fail(LOCAL_ENTRY, "videoSeconds", "must be more than 0");
    }
    // Optional: older files have no app-open entry and fill at once.
    if (local.is_object() && local.contains("appOpenFills")) {
        // Without the entry, the default of LocalAdSettings stays in force.
        const Json& fills = asset.Member(local, LOCAL_ENTRY, "appOpenFills");
        if (!fills.is_boolean()) {
            asset.Fail(LOCAL_ENTRY, "appOpenFills", "must be true or false");
        }
        s.appOpenFills = fills.get<bool>();
    }
    return s;
}

}  // namespace

AdsSettings AdsSettings::Load(const std::filesystem::path& file) {
    // The temporary asset lives until Read returns, as long as Read needs its references into it.
    return Read(platform::JsonAsset::Load(file));
}

AdsSettings AdsSettings::Read(const platform::JsonAsset& asset) {
    AdsSettings settings;
    const Json& sdk = asset.Object(asset.Root(), "", SDK_ENTRY);
    settings.SDK_KEY = SdkKey(asset, sdk);
    settings.REWARDED_AD_ID = RewardedAdId(asset, sdk);
    settings.APP_OPEN_AD_UNIT_ID = AppOpenAdUnitId(asset, sdk);
    settings.localProvider = LocalProvider(asset, asset.Object(asset.Root(), "", LOCAL_ENTRY));
    return settings;
}
