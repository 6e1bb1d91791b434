#pragma once

namespace platform {

// Where the data folder's files live beyond the process. On the desktop a file is on disk
// once written and synced, so there is nothing to do. In the browser the data folder is a
// copy in memory of the page's IndexedDB storage; Changed copies the save at once into the
// page's synchronous storage and starts writing the folder back (the page coalesces the
// requests and also writes it back on a timer and when the page is hidden).
class PersistentStorage {
public:
    // Called after every durable write of the store.
    static void Changed();
    // The browser's data folder, where the page mounts its persistent storage.
    static constexpr const char* WEB_DATA_FOLDER = "/data";
};

}  // namespace platform
