/*
 * Stores values in reusable slots and hands out ids instead of pointers. Add takes the last freed
 * slot, or appends one, and packs its index and generation into the id. Get and Remove both go
 * through Resolve, which compares the id's generation with the slot's, and Remove raises that
 * generation so ids given out earlier stop matching.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Slots addressed by ids that pack an index and a generation, so stale ids resolve to
// nothing. Ids are never 0.
template <typename T>
class HandlePool {
public:
    uint32_t Add(T value) {
        uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        return Pack(index, slot.generation);
    }

    bool Remove(uint32_t id) {
        Slot* slot = Resolve(id);
        if (slot == nullptr) {
            return false;
        }
        // The value is destroyed now, but the slot stays in slots_ so the indices of the others do
        // not shift.
        slot->value.reset();
        slot->generation = (slot->generation + 1) & kGenerationMask;
        free_.push_back(Index(id));
        return true;
    }

    // The pointer leads into slots_, so an Add that grows the vector invalidates it.
    T* Get(uint32_t id) {
        Slot* slot = Resolve(id);
        return slot != nullptr ? &*slot->value : nullptr;
    }
    const T* Get(uint32_t id) const { return const_cast<HandlePool*>(this)->Get(id); }

    size_t Size() const { return slots_.size() - free_.size(); }

private:
    static constexpr uint32_t kIndexBits = 20;
    // The 12 bits above the index hold the generation, which runs from 0 to 4095 and then wraps.
    static constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

    struct Slot {
        std::optional<T> value;
        uint32_t generation = 0;
    };

    static uint32_t Pack(uint32_t index, uint32_t generation) {
        // The added 1 keeps index 0 of generation 0 from giving id 0. Index 5 of generation 2
        // gives 2097157 + 1 = 2097158.
        return ((generation << kIndexBits) | index) + 1;
    }
    static uint32_t Index(uint32_t id) { return (id - 1) & ((1u << kIndexBits) - 1); }
    static uint32_t Generation(uint32_t id) { return (id - 1) >> kIndexBits; }

    Slot* Resolve(uint32_t id) {
        if (id == 0 || Index(id) >= slots_.size()) {
            return nullptr;
        }
        Slot& slot = slots_[Index(id)];
        if (!slot.value || slot.generation != Generation(id)) {
            return nullptr;
        }
        return &slot;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace platform
