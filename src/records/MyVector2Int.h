#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"

// The stored form of a cell position: column x, row y.
struct MyVector2Int {
    int32_t x = 0;
    int32_t y = 0;

    MyVector2Int() = default;
    MyVector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // Converts both ways with the engine's integer vector, field for field.
    MyVector2Int(const glm::ivec2& v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor)
    operator glm::ivec2() const { return {x, y}; }         // NOLINT(google-explicit-constructor)

    bool operator==(const MyVector2Int&) const = default;
};

inline void to_json(nlohmann::ordered_json& j, const MyVector2Int& v) {
    j = nlohmann::ordered_json{{"x", v.x}, {"y", v.y}};
}

// Missing members keep their defaults, as with every stored record.
inline void from_json(const nlohmann::ordered_json& j, MyVector2Int& v) {
    if (!j.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "a cell position must be an object",
                                                         &j);
    }
    platform::JsonText::ReadInteger(j, "x", v.x);
    platform::JsonText::ReadInteger(j, "y", v.y);
}
