/*
 * Loads the reminder's title and body from a JSON asset and checks both in the same way. Load
 * takes the "reminder" object from the root and passes each field through Text, which tests type,
 * then emptiness, then length. The checks rely on Fail not returning, since the code after them
 * uses the value as valid.
 */
#include "services/ReminderTexts.h"

#include "platform/json/JsonAsset.h"

namespace {

std::string Text(const platform::JsonAsset& asset, const platform::JsonAsset::Json& object,
                 const std::string& entry, const std::string& field, size_t maxLength) {
    const platform::JsonAsset::Json& value = asset.Member(object, entry, field);
    if (!value.is_string()) {
        asset.Fail(entry, field, "must be a text, found " + value.dump());
    }
    std::string text = value.get<std::string>();
    if (text.empty()) {
        asset.Fail(entry, field, "must not be empty");
    }
    // The limit counts bytes, not letters: a title of 30 letters that take two bytes each in UTF-8
    // has 60 and is refused at 50.
    if (text.size() > maxLength) {
        asset.Fail(entry, field,
                   "is " + std::to_string(text.size()) + " bytes long, at most " +
                       std::to_string(maxLength) + " fit");
    }
    return text;
}

}  // namespace

ReminderTexts ReminderTexts::Load(const std::filesystem::path& assetsFolder) {
    platform::JsonAsset asset = platform::JsonAsset::Load(assetsFolder / FILE_NAME);
    const platform::JsonAsset::Json& reminder = asset.Object(asset.Root(), "", "reminder");
    ReminderTexts texts;
    texts.title = Text(asset, reminder, "reminder", "title", MAX_TITLE);
    texts.text = Text(asset, reminder, "reminder", "text", MAX_TEXT);
    return texts;
}
