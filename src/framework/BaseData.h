#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/LocalData.h"
#include "platform/json/ErrorText.h"
#include "platform/log/Log.h"
#include "platform/store/StoreError.h"

namespace Corvane {

// Base of a persisted record type T (T derives from BaseData<T>): one cached instance per
// type. Every Load() makes a new object the cache; writers load, change and save at once.
template <class T>
class BaseData : public std::enable_shared_from_this<T> {
public:
    // Makes this object the cache (a copy of it when it is not owned by a shared_ptr) and
    // stores it. A store that cannot write keeps the record pending and tries again with the
    // next write (KeyValueStore::WriteFailure tells the player); the game plays on with the
    // record in memory. Cipher errors propagate.
    void Save() {
        std::shared_ptr<T> self = this->weak_from_this().lock();
        if (!self) {
            self = std::make_shared<T>(static_cast<const T&>(*this));
        }
        Slot() = self;
        try {
            LocalData::Save<T>(*self, true);
        } catch (const platform::StoreError& e) {
            platform::Log::Error("Save of " + std::string(T::CLASS_NAME) +
                                 " failed, kept in memory: " + e.what());
        }
    }

    // Reads the stored record into a new cache object; a record that cannot be read is logged
    // and the previous cache kept, or a new default record made.
    static std::shared_ptr<T> Load() {
        try {
            Slot() = LocalData::Load<T>(true);
        } catch (const std::exception& e) {
            platform::Log::Error(platform::ErrorText(e));
        }
        if (!Slot()) {
            Slot() = std::make_shared<T>();
        }
        return Slot();
    }

    // The one way to write a record: loads it afresh, lets `change` change it and saves it at
    // once, so no writer works on an object that a load in between has replaced. A `change`
    // that returns bool is saved only when it returns true: false means it left nothing to
    // save (nothing to change, or it handed the record to a call that saved it). A change made
    // inside another works on the same record, or the outer one's save would undo it. Returns
    // the record as it now stands, to read.
    template <class F>
    static std::shared_ptr<const T> Change(F&& change) {
        std::shared_ptr<T>& changing = Changing();
        std::shared_ptr<T> record = changing ? changing : Load();
        struct Restore {
            std::shared_ptr<T>& slot;
            std::shared_ptr<T> outer;
            ~Restore() { slot = std::move(outer); }
        } restore{changing, std::exchange(changing, record)};
        if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>) {
            if (!change(*record)) {
                return record;
            }
        } else {
            change(*record);
        }
        record->Save();
        return record;
    }

    static std::shared_ptr<T> Cache() {
        if (!Slot()) {
            Load();
        }
        return Slot();
    }

    // Drops the cache so the next Cache() reads the store again (a new data folder, tests).
    static void ResetCache() { Slot().reset(); }

private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> cache;
        return cache;
    }
    // The record a Change is working on, or none.
    static std::shared_ptr<T>& Changing() {
        static std::shared_ptr<T> record;
        return record;
    }
};

}  // namespace Corvane
