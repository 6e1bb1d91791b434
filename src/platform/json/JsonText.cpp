/*
 * Converts between JSON values and compact text; trailing NULs are cut first, since the parser
 * would reject them.
 */
#include "platform/json/JsonText.h"

namespace platform {

std::string JsonText::Write(const Json& json) {
    return json.dump();
}

JsonText::Json JsonText::Parse(std::string_view text) {
    while (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    return Json::parse(text.begin(), text.end());
}

}  // namespace platform
