/*
 * Keeps the notification channels and the planned notifications as two JSON arrays in a key-value
 * store, beside a counter for the next id. Schedule and SetReschedule read the whole planned list,
 * change it and write it back through Save and Write, so the store holds the only copy. Schedule
 * accepts only a group found among the stored channels, so Initialize has to have filled them
 * first. The one notification held in the object is the one that opened the app, copied during
 * construction.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/json/JsonText.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const Notification& n) {
    Json j;
    j["id"] = n.id;
    j["title"] = n.title;
    j["body"] = n.body;
    j["group"] = n.group;
    j["deliveryTime"] = n.deliveryTime;
    // An absent badge leaves the key out, which FromJson reads back as no badge; a badge of 0 is
    // still written and stays distinct from none.
    if (n.badgeNumber) {
        j["badgeNumber"] = *n.badgeNumber;
    }
    j["smallIcon"] = n.smallIcon;
    j["largeIcon"] = n.largeIcon;
    j["reschedule"] = n.reschedule;
    return j;
}

// Integers read exactly: a float or a number out of range throws (the entry is dropped)
// instead of converting with undefined behaviour.
Notification FromJson(const Json& j) {
    Notification n;
    // These keys are required: at() throws when one is missing, and Scheduled then gives up the
    // whole list.
    n.id = JsonText::Integer<int>(j.at("id"));
    n.title = j.at("title").get<std::string>();
    n.body = j.at("body").get<std::string>();
    n.group = j.at("group").get<std::string>();
    n.deliveryTime = JsonText::Integer<int64_t>(j.at("deliveryTime"));
    if (j.contains("badgeNumber")) {
        n.badgeNumber = JsonText::Integer<int32_t>(j.at("badgeNumber"));
    }
    // The icons and the flag may be missing and then take defaults, but a value of the wrong type
    // still throws.
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.reschedule = j.value("reschedule", false);
    return n;
}

}  // namespace

LocalNotificationService::LocalNotificationService(KeyValueStore& store,
                                                   std::optional<int> openedById)
    : LocalNotificationService([&store]() -> KeyValueStore& { return store; }, openedById) {}

LocalNotificationService::LocalNotificationService(StoreSource store, std::optional<int> openedById)
    : store_(std::move(store)) {
    if (!openedById) {
        return;
    }
    // The match is copied, so a later CancelAll or SetReschedule does not change what OpenedBy
    // returns.
    for (const Notification& n : Scheduled()) {
        if (n.id == *openedById) {
            openedBy_ = n;
            return;
        }
    }
    Log::Warning("No planned notification has the id " + std::to_string(*openedById) +
                 "; the app starts as if opened normally");
}

void LocalNotificationService::Initialize(const std::vector<NotificationChannel>& channels) {
    Json list = Json::array();
    for (const NotificationChannel& c : channels) {
        list.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    }
    // Replaces the earlier channels as a whole. Store() is called inside the lambda so that a
    // StoreError from it is caught too.
    Write([&] { Store().SetString(CHANNELS_KEY, list.dump()); });
}

void LocalNotificationService::Write(const std::function<void()>& write) {
    // A store that cannot write keeps the value and writes it with its next success; the
    // game's planning goes on, as with the player record.
    try {
        // Only StoreError is absorbed; other exceptions reach the caller.
        write();
    } catch (const StoreError& e) {
        Log::Error(std::string("Planned notifications not saved, kept in memory: ") + e.what());
    }
}

std::vector<NotificationChannel> LocalNotificationService::Channels() {
    std::vector<NotificationChannel> channels;
    std::optional<std::string> text = Store().GetString(CHANNELS_KEY);
    if (!text) {
        return channels;
    }
    try {
        for (const Json& c : JsonText::Parse(*text)) {
            channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                c.at("description").get<std::string>()});
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Warning(std::string("Notification channels unreadable, ignored: ") + e.what());
        channels.clear();
    }
    return channels;
}

std::vector<Notification> LocalNotificationService::Scheduled() {
    std::vector<Notification> pending;
    std::optional<std::string> text = Store().GetString(PENDING_KEY);
    if (!text) {
        return pending;
    }
    try {
        for (const Json& j : JsonText::Parse(*text)) {
            pending.push_back(FromJson(j));
        }
    } catch (const nlohmann::json::exception& e) {
        // Reminders are planned afresh at every start; losing them costs nothing lasting.
        Log::Warning(std::string("Planned notifications unreadable, dropped: ") + e.what());
        // Entries read before the bad one go as well: if the second of three fails, the result is
        // empty, not one entry.
        pending.clear();
    }
    return pending;
}

void LocalNotificationService::Save(const std::vector<Notification>& pending) {
    Json list = Json::array();
    for (const Notification& n : pending) {
        list.push_back(ToJson(n));
    }
    Write([&] { Store().SetString(PENDING_KEY, list.dump()); });
}

int LocalNotificationService::Schedule(const Notification& notification) {
    std::vector<NotificationChannel> channels = Channels();
    bool known = std::any_of(channels.begin(), channels.end(), [&](const NotificationChannel& c) {
        return c.id == notification.group;
    });
    if (!known) {
        // Thrown before an id is taken, so a refused notification leaves the counter and the list
        // as they were.
        throw std::invalid_argument("Notification channel \"" + notification.group +
                                    "\" was never registered");
    }
    // With nothing stored the first id is 1 and the counter becomes 2. It moves on before the list
    // is saved, so a stop in between skips an id instead of giving it twice.
    int id = static_cast<int>(Store().GetInt(NEXT_ID_KEY, 1));
    Write([&] { Store().SetInt(NEXT_ID_KEY, id + 1); });
    std::vector<Notification> pending = Scheduled();
    Notification planned = notification;
    // Overwrites whatever id the caller set; the caller learns the real one from the return value.
    planned.id = id;
    pending.push_back(planned);
    Save(pending);
    return id;
}

void LocalNotificationService::SetReschedule(int id, bool reschedule) {
    std::vector<Notification> pending = Scheduled();
    for (Notification& n : pending) {
        if (n.id == id) {
            n.reschedule = reschedule;
        }
    }
    // An unknown id changes nothing, and the same list is written back.
    Save(pending);
}

void LocalNotificationService::CancelAll() {
    // Channels and the id counter stay, so ids given out earlier are not reused.
    Save({});
}

}  // namespace platform
