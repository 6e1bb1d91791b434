#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Response header fields in the order they arrived. Field names compare without regard to
// ASCII case, as HTTP defines them.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    void Add(std::string name, std::string value);
    // Appends to the last field's value (an obsolete folded continuation line).
    void AppendToLast(std::string_view more);
    void Clear() { fields_.clear(); }

    // The first field of that name, or nullptr.
    const std::string* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    size_t Count() const { return fields_.size(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    std::vector<Field> fields_;
};

}  // namespace platform
