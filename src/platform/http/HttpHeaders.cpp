/*
 * Keeps header fields in a plain list that is searched from the front, ignoring ASCII case.
 * Repeated names stay as separate fields.
 */
#include "platform/http/HttpHeaders.h"

#include <algorithm>

namespace platform {
namespace {

// Leaves bytes outside A to Z alone and does not depend on the locale.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

}  // namespace

void HttpHeaders::Add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

// Joins with one space, so "a" and "b" become "a b"; with no field to continue, the text is
// dropped.
void HttpHeaders::AppendToLast(std::string_view more) {
    if (fields_.empty()) {
        return;
    }
    std::string& value = fields_.back().second;
    if (!value.empty() && !more.empty()) {
        value += ' ';
    }
    value += more;
}

// The pointer refers into fields_, so a later Add or Clear can invalidate it.
const std::string* HttpHeaders::Find(std::string_view name) const {
    for (const Field& field : fields_) {
        if (EqualsIgnoreCase(field.first, name)) {
            return &field.second;
        }
    }
    return nullptr;
}

}  // namespace platform
