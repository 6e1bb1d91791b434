#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/JsonWrapper.h"
#include "framework/Security.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Bytes.h"
#include "platform/crypto/Utf8.h"
#include "platform/store/KeyValueStore.h"

namespace Corvane {

// Records as encrypted, device-bound string entries of the program's key-value store. A record
// type T names its entry with `static constexpr std::string_view CLASS_NAME`. The plain bytes
// of every entry saved or decrypted in this run are cached, so an entry is decrypted at most
// once per run.
class LocalData {
public:
    static constexpr std::string_view PREFIX = "Corvane";
    static constexpr int32_t UID_LENGTH = 5;

    // "D" + the first 15 upper-case hex digits of MD5(PREFIX + className).
    static std::string GetKey(std::string_view className);
    // Stores `value` with the device tag inserted at (length / 3) * 2.
    static void SaveWithId(std::string_view key, std::string_view value);
    // The stored value without the device tag; none when absent, too short, or tagged by
    // another device.
    static std::optional<std::string> LoadWithId(std::string_view key);
    // This device's five-character tag.
    static const std::string& Uid();

    template <class T>
    static void Save(const T& data, bool encrypt = true) {
        const std::string& key = KeyOf<T>();
        std::string text = JsonWrapper::ToJson(data);
        if (!encrypt) {
            platform::KeyValueStore::Shared().SetString(key, text);
            return;
        }
        platform::Bytes bytes = platform::Utf8::Encode(text);
        std::string value = platform::Base64::Encode(Security::Encrypt(bytes));
        State().cache[key] = std::move(bytes);
        Observe(T::CLASS_NAME, text, false);
        SaveWithId(key, value);
        Observe(T::CLASS_NAME, text, true);
    }

    // None when there is no entry, or it cannot be bound to this device. An entry that cannot
    // be read (wrong tag, bad Base64, bad cipher length, bad JSON) is first copied to a backup
    // entry, since the caller will start afresh and the next save overwrites it.
    template <class T>
    static std::shared_ptr<T> Load(bool encrypt = true) {
        const std::string& key = KeyOf<T>();
        // A cached entry was saved or read in this run, and records are never deleted, so
        // the store need not be asked again (that query is a third of a cached load).
        if (encrypt) {
            if (auto cached = State().cache.find(key); cached != State().cache.end()) {
                return std::make_shared<T>(
                    JsonWrapper::FromJson<T>(platform::Utf8::Decode(cached->second)));
            }
        }
        platform::KeyValueStore& store = platform::KeyValueStore::Shared();
        if (!store.HasKey(key)) {
            return nullptr;
        }
        if (!encrypt) {
            return std::make_shared<T>(JsonWrapper::FromJson<T>(store.GetString(key, "")));
        }
        std::optional<std::string> text = LoadWithId(key);
        if (!text) {
            BackUpUnreadable(key);
            return nullptr;
        }
        try {
            platform::Bytes bytes = Security::Decrypt(platform::Base64::Decode(*text));
            auto record =
                std::make_shared<T>(JsonWrapper::FromJson<T>(platform::Utf8::Decode(bytes)));
            State().cache[key] = std::move(bytes);
            return record;
        } catch (...) {
            BackUpUnreadable(key);
            throw;
        }
    }

    // The record of type T stored under `key` (a backup entry, say), read without the byte
    // cache and without backing anything up: none when absent or tagged by another device;
    // throws when it does not decrypt or parse.
    template <class T>
    static std::shared_ptr<T> ReadEntry(std::string_view key) {
        std::optional<std::string> text = LoadWithId(key);
        if (!text) {
            return nullptr;
        }
        platform::Bytes bytes = Security::Decrypt(platform::Base64::Decode(*text));
        return std::make_shared<T>(JsonWrapper::FromJson<T>(platform::Utf8::Decode(bytes)));
    }

    // Copies the stored value under `key`, of whatever kind, to "<key>.unreadable.<UTC ticks>"
    // (once per value and run) and logs where it went. Returns the backup key, empty when nothing
    // was copied.
    static std::string BackUpUnreadable(std::string_view key);
    // Backup entries of `key`, oldest first.
    static std::vector<std::string> Backups(std::string_view key);

    // Told of each encrypted save with the record's plain text: before the store is written
    // (`durable` false) and once the write has returned (true). One at a time; empty for none.
    using SaveObserver =
        std::function<void(std::string_view className, std::string_view text, bool durable)>;
    static void SetSaveObserver(SaveObserver observer);

    // Forgets the byte cache and the device tag: the next use starts as a new run would (a new
    // data folder, tests).
    static void Reset();

private:
    // The key depends on the class name only; digesting it on every load would be waste.
    template <class T>
    static const std::string& KeyOf() {
        static const std::string key = GetKey(T::CLASS_NAME);
        return key;
    }

    struct RunState {
        std::map<std::string, platform::Bytes, std::less<>> cache;
        std::optional<std::string> uid;
        std::map<std::string, std::string, std::less<>> backedUp;
    };
    static RunState& State();
    static SaveObserver& Observer();
    static void Observe(std::string_view className, std::string_view text, bool durable) {
        if (const SaveObserver& observer = Observer()) {
            observer(className, text, durable);
        }
    }
};

}  // namespace Corvane
