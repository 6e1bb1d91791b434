// The planned reminders and their channels as the store holds them: whatever the entries
// hold, reading them gives a list (possibly empty, the entry dropped with a warning), and a
// new plan can be made over them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/store/KeyValueStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("notification-entries");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    using platform::LocalNotificationService;
    auto& store = platform::KeyValueStore::Shared();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    store.DeleteKey(LocalNotificationService::PENDING_KEY);
    store.DeleteKey(LocalNotificationService::CHANNELS_KEY);
    store.SetString(data[0] % 2 == 0 ? LocalNotificationService::PENDING_KEY
                                     : LocalNotificationService::CHANNELS_KEY,
                    text);
    LocalNotificationService service(store, data[0] >> 1);
    service.Scheduled();
    service.Channels();
    service.OpenedBy();
    if (data[0] % 3 == 0) {
        service.CancelAll();
        if (!service.Scheduled().empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
