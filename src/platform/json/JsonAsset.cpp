/*
 * Turns JSON text into a value tree and hands out its fields with type and range checks; a fault
 * in either stage surfaces as a DataError. Load passes the file's bytes to Parse, which runs
 * JsonText::Parse with a callback that feeds a ParsePath, so the path tells where the parser stood
 * when it threw. Later reads go through Member, and their faults end in Fail. There the caller
 * supplies the entry name, because a Json value does not know its own place in the tree.
 */
#include "platform/json/JsonAsset.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/json/DataError.h"
#include "platform/json/JsonText.h"

namespace platform {
namespace {

// Where the parser is, kept from its events, so that a fault the parser finds (a number too
// large for any type, a syntax error) can name the entry and field like every other fault.
class ParsePath {
public:
    // Keeps a stack with one frame per object or array still open, outermost first. In
    // {"a":[1,{"b":1e400}]} the frames at the bad number are key a, index 1 and key b, which
    // EntryAndField turns into entry a[1] and field b.
    bool Event(nlohmann::json::parse_event_t event, const JsonAsset::Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                frames_.push_back({false, 0, {}});
                break;
            case Event::array_start:
                frames_.push_back({true, 0, {}});
                break;
            case Event::key:
                if (!frames_.empty()) {
                    // The key stays in the frame while its value is read, so a fault inside that
                    // value can still name it.
                    frames_.back().key = parsed.get<std::string>();
                }
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) {
                    frames_.pop_back();
                }
                // The closed container is itself an element of whatever holds it, so it is counted
                // after the pop, when the parent is on top again.
                Completed();
                break;
            case Event::value:
                Completed();
                break;
        }
        // Returning false would make the parser drop the value; this callback just watches.
        return true;
    }

    // The innermost member or element being read, and the entry holding it.
    std::pair<std::string, std::string> EntryAndField() const {
        std::vector<std::string> parts;
        for (const Frame& frame : frames_) {
            parts.push_back(frame.array ? "[" + std::to_string(frame.index) + "]" : frame.key);
        }
        // No frame is open when the text is empty or when JsonText refuses its nesting before
        // parsing, so the message then names no entry or field.
        if (parts.empty()) {
            return {};
        }
        std::string field = parts.back();
        parts.pop_back();
        std::string entry;
        for (const std::string& part : parts) {
            // Keys are joined with a dot, while an index attaches directly: a then b gives a.b, a
            // then [1] gives a[1].
            if (!entry.empty() && part.front() != '[') {
                entry += '.';
            }
            entry += part;
        }
        return {entry, field};
    }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
    };

    // The index equals the number of finished elements, which is the zero-based position of the
    // one being read. Objects need no count because their members are told apart by key.
    void Completed() {
        if (!frames_.empty() && frames_.back().array) {
            ++frames_.back().index;
        }
    }

    std::vector<Frame> frames_;
};

}  // namespace

JsonAsset JsonAsset::Load(const std::filesystem::path& file) {
    std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DataError(name, "", "", "cannot open the file");
    }
    std::ostringstream text;
    // An empty file yields an empty string here and is then reported by Parse as invalid JSON.
    text << in.rdbuf();
    return Parse(name, text.str());
}

JsonAsset JsonAsset::Parse(const std::string& name, std::string_view text) {
    ParsePath path;
    try {
        return JsonAsset(
            name,
            JsonText::Parse(text, [&path](int, nlohmann::json::parse_event_t event, Json& parsed) {
                return path.Event(event, parsed);
            }));
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the exception type caught below, so this handler has to come
        // first to be reached.
        auto [entry, field] = path.EntryAndField();
        throw DataError(name, entry, field, std::string("not valid JSON: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond any type (1e400) end the parse with a range error, not a parse error.
        auto [entry, field] = path.EntryAndField();
        throw DataError(name, entry, field, std::string("cannot be read: ") + e.what());
    }
}

JsonAsset::JsonAsset(std::string name, Json root)
    : name_(std::move(name)), root_(std::move(root)) {}

void JsonAsset::Fail(const std::string& entry, const std::string& field,
                     const std::string& problem) const {
    throw DataError(name_, entry, field, problem);
}

// The returned reference points into `object`, so it is valid no longer than the tree it came
// from.
const JsonAsset::Json& JsonAsset::Member(const Json& object, const std::string& entry,
                                         const std::string& field) const {
    if (!object.is_object()) {
        Fail(entry, "", "is not an object");
    }
    auto it = object.find(field);
    if (it == object.end()) {
        Fail(entry, field, "is missing");
    }
    return *it;
}

const JsonAsset::Json& JsonAsset::Object(const Json& object, const std::string& entry,
                                         const std::string& field) const {
    const Json& value = Member(object, entry, field);
    if (!value.is_object()) {
        Fail(entry, field, "must be an object");
    }
    return value;
}

const JsonAsset::Json& JsonAsset::Array(const Json& object, const std::string& entry,
                                        const std::string& field) const {
    const Json& value = Member(object, entry, field);
    if (!value.is_array()) {
        Fail(entry, field, "must be an array");
    }
    return value;
}

int64_t JsonAsset::IntInRange(const Json& object, const std::string& entry,
                              const std::string& field, int64_t min, int64_t max) const {
    const Json& value = Member(object, entry, field);
    int64_t n = 0;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so the unsigned case must be tested first.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        // 9223372036854775808 is one past the int64_t maximum; without this check the cast would
        // turn it negative and the range test would judge the wrong number.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail(entry, field, "is out of range");
        }
        n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else {
        // Floats land here too, so 2.0 is refused even though its value is whole.
        Fail(entry, field, "must be an integer, found " + value.dump());
    }
    if (n < min || n > max) {
        Fail(entry, field,
             std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return n;
}

int64_t JsonAsset::Int64(const Json& object, const std::string& entry,
                         const std::string& field) const {
    return IntInRange(object, entry, field, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max());
}

int32_t JsonAsset::Int32(const Json& object, const std::string& entry,
                         const std::string& field) const {
    // The range check makes the narrowing lossless: 3000000000 fits int64_t but is above
    // 2147483647, so it fails before the cast.
    return static_cast<int32_t>(IntInRange(object, entry, field,
                                           std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
}

}  // namespace platform
