#pragma once

#include <cstddef>
#include <map>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Corvane {

// Thrown by operations a collection refuses to carry out.
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message) : std::logic_error(message) {}
};

// The operations every dictionary of the framework offers, reading and changing.
template <class TKey, class TValue>
class IDictionary {
public:
    using Pair = std::pair<const TKey, TValue>;

    virtual ~IDictionary() = default;

    // Throws std::out_of_range for a missing key.
    virtual const TValue& GetItem(const TKey& key) const = 0;
    virtual bool ContainsKey(const TKey& key) const = 0;
    // On a miss `value` is reset to TValue() and the result is false.
    virtual bool TryGetValue(const TKey& key, TValue& value) const = 0;
    virtual size_t Count() const = 0;
    virtual bool IsReadOnly() const = 0;
    // Whether the key is there with an equal value.
    virtual bool Contains(const Pair& pair) const = 0;

    virtual void Add(const TKey& key, const TValue& value) = 0;
    virtual void Add(const Pair& pair) = 0;
    // The indexer write: sets or adds.
    virtual void SetItem(const TKey& key, const TValue& value) = 0;
    virtual bool Remove(const TKey& key) = 0;
    virtual bool Remove(const Pair& pair) = 0;
    virtual void Clear() = 0;
};

// A read-only view over a dictionary owned elsewhere: reads go to the wrapped map, so later
// changes made through its owner show through; every change through the view is refused.
// The refusing members are private and reachable only through IDictionary.
template <class TKey, class TValue, class TMap = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary final : public IDictionary<TKey, TValue> {
    static_assert(std::is_same_v<typename TMap::key_type, TKey> &&
                      std::is_same_v<typename TMap::mapped_type, TValue>,
                  "the wrapped map must map TKey to TValue");

public:
    using Pair = typename IDictionary<TKey, TValue>::Pair;
    using const_iterator = typename TMap::const_iterator;

    explicit ReadOnlyDictionary(const TMap& dictionary) : _dictionary(dictionary) {}
    // A view of a temporary would dangle.
    explicit ReadOnlyDictionary(TMap&&) = delete;

    const TValue& operator[](const TKey& key) const { return _dictionary.at(key); }
    const TValue& GetItem(const TKey& key) const override { return _dictionary.at(key); }

    bool ContainsKey(const TKey& key) const override {
        return _dictionary.find(key) != _dictionary.end();
    }

    bool TryGetValue(const TKey& key, TValue& value) const override {
        auto it = _dictionary.find(key);
        if (it == _dictionary.end()) {
            value = TValue();
            return false;
        }
        value = it->second;
        return true;
    }

    // Live views of the wrapped map's keys and values, in its order.
    auto Keys() const { return std::views::keys(_dictionary); }
    auto Values() const { return std::views::values(_dictionary); }

    size_t Count() const override { return _dictionary.size(); }
    bool IsReadOnly() const override { return true; }

    bool Contains(const Pair& pair) const override {
        auto it = _dictionary.find(pair.first);
        return it != _dictionary.end() && it->second == pair.second;
    }

    // Copies every pair into `array` from `arrayIndex` on. Throws std::out_of_range for an
    // index outside the array and std::invalid_argument when the rest of it is too short.
    void CopyTo(std::span<std::pair<TKey, TValue>> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > array.size()) {
            throw std::out_of_range("CopyTo: index outside the array");
        }
        if (array.size() - static_cast<size_t>(arrayIndex) < _dictionary.size()) {
            throw std::invalid_argument("CopyTo: the array is too short");
        }
        size_t i = static_cast<size_t>(arrayIndex);
        for (const auto& [key, value] : _dictionary) {
            array[i++] = {key, value};
        }
    }

    const_iterator begin() const { return _dictionary.begin(); }
    const_iterator end() const { return _dictionary.end(); }

private:
    static NotSupportedException ReadOnlyException() {
        return NotSupportedException("This dictionary is read-only");
    }

    void Add(const TKey&, const TValue&) override { throw ReadOnlyException(); }
    void Add(const Pair&) override { throw ReadOnlyException(); }
    void SetItem(const TKey&, const TValue&) override { throw ReadOnlyException(); }
    bool Remove(const TKey&) override { throw ReadOnlyException(); }
    bool Remove(const Pair&) override { throw ReadOnlyException(); }
    void Clear() override { throw ReadOnlyException(); }

    const TMap& _dictionary;
};

}  // namespace Corvane
