/*
 * Keeps posted callbacks and timers in one list under a mutex. Both take ids from one counter, and
 * each entry carries a due time on the real clock, with 0 for a plain post. Run moves the due
 * entries out, sorts them by due time and calls them with the mutex released.
 */
#include "platform/ads/AdCallbackQueue.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace platform {

void AdCallbackQueue::Post(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A due time of 0 is already past, so the entry runs in the next Run, ahead of timers that
    // fall due with it.
    entries_.push_back(Entry{nextId_++, 0, std::move(callback)});
}

AdCallbackQueue::TimerId AdCallbackQueue::PostAfter(double seconds,
                                                    std::function<void()> callback) {
    int64_t due = time_.realNanos() + Time::ToNanos(std::max(0.0, seconds));
    std::lock_guard<std::mutex> lock(mutex_);
    TimerId id = nextId_++;
    entries_.push_back(Entry{id, due, std::move(callback)});
    return id;
}

void AdCallbackQueue::Cancel(TimerId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

size_t AdCallbackQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void AdCallbackQueue::Run() {
    // Take what is due now under the lock, run it without: callbacks post and cancel.
    std::vector<Entry> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int64_t now = time_.realNanos();
        // Stable, so entries with equal due times reach the sort below in posting order.
        auto notDue = std::stable_partition(entries_.begin(), entries_.end(),
                                            [now](const Entry& e) { return e.dueNanos <= now; });
        due.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(notDue));
        entries_.erase(entries_.begin(), notDue);
    }
    // Timers due together keep the order of their deadlines, then of their posting.
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.dueNanos < b.dueNanos; });
    for (Entry& e : due) {
        // One try per callback, so a failing one does not stop the rest.
        try {
            e.callback();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Ad service callback failed: ") + ex.what());
        } catch (...) {
            Log::Error("Ad service callback failed: unknown exception");
        }
    }
}

}  // namespace platform
