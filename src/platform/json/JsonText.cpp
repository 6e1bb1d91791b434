/*
 * Parses and writes JSON text, with a nesting check ahead of the real parser. Parse strips the
 * padding, lets Depth scan the brackets, and hands the text to nlohmann once the depth is within
 * MAX_DEPTH; TryParse wraps the same path.
 */
#include "platform/json/JsonText.h"

#include <algorithm>

namespace platform {
namespace {

std::string_view WithoutPadding(std::string_view text) {
    while (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string JsonText::Write(const Json& json) {
    return json.dump();
}

int JsonText::Depth(std::string_view text, int limit, size_t* pastLimitAt) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (depth > limit) {
                if (pastLimitAt != nullptr) {
                    *pastLimitAt = i;
                }
                // The result is now limit + 1, enough for the caller to see the excess: with a
                // limit of 16, the 17th open bracket returns 17.
                break;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

JsonText::Json JsonText::Parse(std::string_view text, const Json::parser_callback_t& callback) {
    text = WithoutPadding(text);
    size_t at = 0;
    if (Depth(text, MAX_DEPTH, &at) > MAX_DEPTH) {
        // The parser's byte positions start at 1, hence the offset plus one.
        throw Json::parse_error::create(101, at + 1,
                                        "syntax error: arrays and objects nested deeper than " +
                                            std::to_string(MAX_DEPTH) + " levels",
                                        nullptr);
    }
    return Json::parse(text.begin(), text.end(), callback);
}

std::optional<JsonText::Json> JsonText::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace platform
