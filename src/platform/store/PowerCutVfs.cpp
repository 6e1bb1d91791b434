/*
 * An in-memory file system for SQLite that can lose power at a chosen operation. SQLite reaches
 * the functions of PowerCutCalls through the registered VFS; they work on a FileData per file,
 * which holds both what the program sees and what the disk holds. Writes and truncations change
 * the cache and queue up until a sync moves them to the disk. CutPowerAfter arms the cut, Operate
 * triggers it, and then most calls fail until RestorePower decides which unsynced operations
 * survived. Close the connections before RestorePower and before destroying the PowerCutVfs, since
 * their handles point into its state.
 */
#include "platform/store/PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

namespace platform {

namespace {

// The unit in which RestorePower tears a write: a piece arrives, keeps its old bytes or turns to
// noise as a whole.
constexpr int64_t PIECE = 512;

// CutNow is the one operation during which the power goes: it may leave traces but reports
// failure. Off is what comes later, which changes nothing.
enum class Step { Run, CutNow, Off };

}  // namespace

// The two views of one file. Reads use `cache`; `disk` is the state at the last honoured sync, and
// `unsynced` lists, in order, the operations that lead from `disk` to `cache`.
struct PowerCutVfs::FileData {
    struct Op {
        bool truncate = false;
        int64_t offset = 0;  // the new size of a truncation
        std::vector<uint8_t> data;
    };

    std::vector<uint8_t> cache;
    std::vector<uint8_t> disk;
    // The file's name has reached the disk: it has been synced once, or was there at the start.
    bool onDisk = false;
    std::vector<Op> unsynced;
    // Shared memory for the WAL index. Each region is its own allocation, so its address stays put
    // when the vector grows, as SQLite keeps the pointers it was given.
    std::vector<std::unique_ptr<uint8_t[]>> shm;
};

// The open file as SQLite holds it. `base` has to stay the first member, because Of casts SQLite's
// sqlite3_file pointer to a Handle. The shared pointer keeps the content alive for an open file
// whose name has been deleted.
struct PowerCutVfs::Handle {
    sqlite3_file base;
    PowerCutVfs* owner = nullptr;
    std::shared_ptr<FileData> data;
};

// The C entry points SQLite calls; each finds its PowerCutVfs through the file or the VFS.
struct PowerCutCalls {
    using Handle = PowerCutVfs::Handle;
    using FileData = PowerCutVfs::FileData;

    static Handle& Of(sqlite3_file* file) { return *reinterpret_cast<Handle*>(file); }
    static PowerCutVfs& Owner(sqlite3_vfs* vfs) {
        return *static_cast<PowerCutVfs*>(vfs->pAppData);
    }
    // The system's own VFS, which stays the default because the constructor registers this one
    // with a 0. If this one were the default, Randomness and Sleep would call themselves.
    static sqlite3_vfs* Base() { return sqlite3_vfs_find(nullptr); }

    // Called by Write, Truncate and Sync, so these are the operations CutPowerAfter counts. Calls
    // made after the cut no longer count.
    static Step Count(PowerCutVfs& owner) {
        if (owner.powerOff_) {
            return Step::Off;
        }
        return owner.Operate() ? Step::Run : Step::CutNow;
    }

    static int Close(sqlite3_file* file) {
        // SQLite owns the memory, so only the destructor is run, matching the placement new in
        // Open.
        Of(file).~Handle();
        return SQLITE_OK;
    }

    static int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
        Handle& h = Of(file);
        if (h.owner->powerOff_) {
            return SQLITE_IOERR_READ;
        }
        const std::vector<uint8_t>& bytes = h.data->cache;
        auto* target = static_cast<uint8_t*>(out);
        // Reading 64 bytes at offset 80 of a 100-byte file finds 20; an offset past the end gives
        // a negative difference, clamped to 0.
        int64_t available =
            std::clamp<int64_t>(static_cast<int64_t>(bytes.size()) - offset, 0, amount);
        if (available > 0) {
            std::memcpy(target, bytes.data() + offset, static_cast<size_t>(available));
        }
        if (available < amount) {
            // SQLite requires the missing part of a short read to be zeroed; otherwise it would
            // work on leftover bytes of its buffer.
            std::memset(target + available, 0, static_cast<size_t>(amount - available));
            return SQLITE_IOERR_SHORT_READ;
        }
        return SQLITE_OK;
    }

    static int Write(sqlite3_file* file, const void* in, int amount, sqlite3_int64 offset) {
        Handle& h = Of(file);
        // An injected error comes before Count, so it neither changes the file nor brings the cut
        // closer.
        if (h.owner->failWrites_ != 0 && !h.owner->powerOff_) {
            return h.owner->failWrites_;
        }
        Step step = Count(*h.owner);
        if (step == Step::Off) {
            return SQLITE_IOERR_WRITE;
        }
        // The write under way at the cut may have reached the cache, in part or whole.
        std::vector<uint8_t>& bytes = h.data->cache;
        // A write past the end fills the gap with zeros: 4096 bytes at offset 4096 of a 100-byte
        // file make it 8192 bytes long.
        size_t end = static_cast<size_t>(offset) + static_cast<size_t>(amount);
        if (bytes.size() < end) {
            bytes.resize(end, 0);
        }
        const auto* source = static_cast<const uint8_t*>(in);
        std::memcpy(bytes.data() + offset, source, static_cast<size_t>(amount));
        // Queued even when the power goes during this write, so RestorePower can let it arrive
        // whole, torn or not at all, although SQLite is told it failed.
        h.data->unsynced.push_back({false, offset, std::vector<uint8_t>(source, source + amount)});
        return step == Step::CutNow ? SQLITE_IOERR_WRITE : SQLITE_OK;
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        Handle& h = Of(file);
        Step step = Count(*h.owner);
        if (step == Step::Off) {
            return SQLITE_IOERR_TRUNCATE;
        }
        // Shrinks only; a size beyond the end leaves the cache unchanged.
        if (static_cast<int64_t>(h.data->cache.size()) > size) {
            h.data->cache.resize(static_cast<size_t>(size));
        }
        h.data->unsynced.push_back({true, size, {}});
        return step == Step::CutNow ? SQLITE_IOERR_TRUNCATE : SQLITE_OK;
    }

    static int Sync(sqlite3_file* file, int /*flags*/) {
        Handle& h = Of(file);
        // A cut during the sync moves nothing to `disk`; what was queued stays queued and its fate
        // is drawn in RestorePower.
        if (Count(*h.owner) != Step::Run) {
            return SQLITE_IOERR_FSYNC;
        }
        // With ignoreSyncs_ set, the call reports success while the queue stays, like a drive that
        // confirms a flush it has not done.
        if (!h.owner->ignoreSyncs_) {
            h.data->disk = h.data->cache;
            h.data->unsynced.clear();
            h.data->onDisk = true;
        }
        return SQLITE_OK;
    }

    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        Handle& h = Of(file);
        if (h.owner->powerOff_) {
            return SQLITE_IOERR_FSTAT;
        }
        *size = static_cast<sqlite3_int64>(h.data->cache.size());
        return SQLITE_OK;
    }

    // One program, one connection at a time: the locks need not exclude anyone.
    static int Lock(sqlite3_file* file, int /*level*/) {
        return Of(file).owner->powerOff_ ? SQLITE_IOERR_LOCK : SQLITE_OK;
    }
    static int Unlock(sqlite3_file* /*file*/, int /*level*/) { return SQLITE_OK; }
    static int CheckReservedLock(sqlite3_file* /*file*/, int* reserved) {
        *reserved = 0;
        return SQLITE_OK;
    }
    // Tells SQLite the request is not handled here. The file pointer that KeyValueStore::CheckFile
    // asks for is answered by SQLite itself before it gets this far, and the size check then runs
    // through FileSize.
    static int FileControl(sqlite3_file* /*file*/, int /*op*/, void* /*arg*/) {
        return SQLITE_NOTFOUND;
    }
    static int SectorSize(sqlite3_file* /*file*/) { return 4096; }
    // As the system's VFS says of Linux files: a write never damages bytes it does not cover.
    static int DeviceCharacteristics(sqlite3_file* /*file*/) {
        return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
    }

    // Hands out one region of the WAL index. Without `extend`, a region that does not exist yet is
    // reported as a null pointer with SQLITE_OK, which SQLite takes as "not there" and not as an
    // error.
    static int ShmMap(sqlite3_file* file, int region, int regionSize, int extend,
                      void volatile** out) {
        Handle& h = Of(file);
        if (h.owner->powerOff_) {
            return SQLITE_IOERR_SHMMAP;
        }
        auto& shm = h.data->shm;
        if (static_cast<size_t>(region) >= shm.size()) {
            if (!extend) {
                *out = nullptr;
                return SQLITE_OK;
            }
            while (shm.size() <= static_cast<size_t>(region)) {
                // make_unique zeroes the array, as SQLite expects of a new region.
                shm.push_back(std::make_unique<uint8_t[]>(static_cast<size_t>(regionSize)));
            }
        }
        *out = shm[static_cast<size_t>(region)].get();
        return SQLITE_OK;
    }
    static int ShmLock(sqlite3_file* /*file*/, int /*offset*/, int /*n*/, int /*flags*/) {
        return SQLITE_OK;
    }
    static void ShmBarrier(sqlite3_file* /*file*/) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        if (deleteFlag) {
            Of(file).data->shm.clear();
        }
        return SQLITE_OK;
    }

    static const sqlite3_io_methods* Methods() {
        // Version 2 adds the shared-memory calls that WAL mode needs. The two null entries are the
        // memory-mapping calls of version 3, which SQLite does not use at this version.
        static const sqlite3_io_methods methods = {2,
                                                   &Close,
                                                   &Read,
                                                   &Write,
                                                   &Truncate,
                                                   &Sync,
                                                   &FileSize,
                                                   &Lock,
                                                   &Unlock,
                                                   &CheckReservedLock,
                                                   &FileControl,
                                                   &SectorSize,
                                                   &DeviceCharacteristics,
                                                   &ShmMap,
                                                   &ShmLock,
                                                   &ShmBarrier,
                                                   &ShmUnmap,
                                                   nullptr,
                                                   nullptr};
        return &methods;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        PowerCutVfs& owner = Owner(vfs);
        // SQLite calls xClose for a failed open only if pMethods is set. Null until the Handle is
        // built, it keeps Close from destroying an object that was not constructed.
        file->pMethods = nullptr;
        if (owner.powerOff_) {
            return SQLITE_CANTOPEN;
        }
        std::shared_ptr<FileData> data;
        if (name == nullptr) {
            // A file without a name is temporary: it is not entered in files_, so it vanishes with
            // its handle and RestorePower does not see it.
            data = std::make_shared<FileData>();
        } else {
            data = owner.Find(name);
            if (!data) {
                if ((flags & SQLITE_OPEN_CREATE) == 0) {
                    return SQLITE_CANTOPEN;
                }
                data = std::make_shared<FileData>();
                // A new file starts with onDisk false, so until its first honoured sync a power
                // cut may take the name as well.
                owner.files_[name] = data;
            }
        }
        auto* h = new (file) Handle();
        h->owner = &owner;
        h->data = std::move(data);
        h->base.pMethods = Methods();
        if (outFlags) {
            *outFlags = flags;
        }
        return SQLITE_OK;
    }

    // Takes effect at once and is not queued, so a power cut does not bring the name back. Open
    // handles keep their content.
    static int Delete(sqlite3_vfs* vfs, const char* name, int /*syncDir*/) {
        PowerCutVfs& owner = Owner(vfs);
        if (owner.powerOff_) {
            return SQLITE_IOERR_DELETE;
        }
        owner.files_.erase(name);
        return SQLITE_OK;
    }

    static int Access(sqlite3_vfs* vfs, const char* name, int /*flags*/, int* result) {
        PowerCutVfs& owner = Owner(vfs);
        if (owner.powerOff_) {
            return SQLITE_IOERR_ACCESS;
        }
        *result = owner.Find(name) ? 1 : 0;
        return SQLITE_OK;
    }

    static int FullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
        // The name is used unchanged as the key in files_, so SetContent and DiskContent must be
        // given the same spelling that SQLite was given.
        sqlite3_snprintf(size, out, "%s", name);
        return SQLITE_OK;
    }

    static void* DlOpen(sqlite3_vfs* /*vfs*/, const char* /*name*/) { return nullptr; }
    static void DlError(sqlite3_vfs* /*vfs*/, int size, char* out) {
        sqlite3_snprintf(size, out, "no extensions here");
    }
    static void (*DlSym(sqlite3_vfs* /*vfs*/, void* /*lib*/, const char* /*name*/))(void) {
        return nullptr;
    }
    static void DlClose(sqlite3_vfs* /*vfs*/, void* /*lib*/) {}
    static int Randomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
        return Base()->xRandomness(Base(), size, out);
    }
    static int Sleep(sqlite3_vfs* /*vfs*/, int micros) { return Base()->xSleep(Base(), micros); }
    static int CurrentTime(sqlite3_vfs* /*vfs*/, double* now) {
        return Base()->xCurrentTime(Base(), now);
    }
    static int GetLastError(sqlite3_vfs* /*vfs*/, int /*size*/, char* /*out*/) { return 0; }
    static int CurrentTimeInt64(sqlite3_vfs* /*vfs*/, sqlite3_int64* now) {
        return Base()->xCurrentTimeInt64(Base(), now);
    }
};

// SQLite keeps the pointer to this table instead of a copy, so the table must live until it is
// unregistered. pAppData leads each call back to this object.
PowerCutVfs::PowerCutVfs() : vfs_(std::make_unique<sqlite3_vfs>()) {
    sqlite3_vfs& v = *vfs_;
    std::memset(&v, 0, sizeof v);
    v.iVersion = 2;
    // SQLite allocates this many bytes per open file, and Open builds the Handle in them.
    v.szOsFile = static_cast<int>(sizeof(Handle));
    v.mxPathname = 1024;
    v.zName = NAME;
    v.pAppData = this;
    v.xOpen = &PowerCutCalls::Open;
    v.xDelete = &PowerCutCalls::Delete;
    v.xAccess = &PowerCutCalls::Access;
    v.xFullPathname = &PowerCutCalls::FullPathname;
    v.xDlOpen = &PowerCutCalls::DlOpen;
    v.xDlError = &PowerCutCalls::DlError;
    v.xDlSym = &PowerCutCalls::DlSym;
    v.xDlClose = &PowerCutCalls::DlClose;
    v.xRandomness = &PowerCutCalls::Randomness;
    v.xSleep = &PowerCutCalls::Sleep;
    v.xCurrentTime = &PowerCutCalls::CurrentTime;
    v.xGetLastError = &PowerCutCalls::GetLastError;
    v.xCurrentTimeInt64 = &PowerCutCalls::CurrentTimeInt64;
    if (sqlite3_vfs_register(vfs_.get(), 0) != SQLITE_OK) {
        throw std::runtime_error("cannot register the power-cut VFS");
    }
}

PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(vfs_.get());
}

// Counts one operation and returns false for the one that cuts the power. The trigger is disarmed
// as it fires, so the cut happens once.
bool PowerCutVfs::Operate() {
    ++operations_;
    if (cutAt_ >= 0 && operations_ >= cutAt_) {
        powerOff_ = true;
        cutAt_ = -1;
    }
    return !powerOff_;
}

// Counted from now: at operation 10, CutPowerAfter(3) sets 13, so operations 11 and 12 succeed and
// 13 is cut. Zero or less is raised to 1 and cuts the next operation.
void PowerCutVfs::CutPowerAfter(int64_t operations) {
    cutAt_ = operations_ + std::max<int64_t>(1, operations);
}

std::shared_ptr<PowerCutVfs::FileData> PowerCutVfs::Find(const std::string& name) const {
    auto found = files_.find(name);
    return found == files_.end() ? nullptr : found->second;
}

// Replays the unsynced operations over the last synced content, with `random` choosing the fate of
// each, so a loss can be repeated from the same generator state and files. Dropping one operation
// while applying a later one also shows the effect of a disk that reorders writes.
void PowerCutVfs::RestorePower(std::mt19937_64& random) {
    for (auto it = files_.begin(); it != files_.end();) {
        FileData& f = *it->second;
        f.shm.clear();
        // A name that never reached the disk may be gone with everything written under it.
        if (!f.onDisk && random() % 2 == 0) {
            it = files_.erase(it);
            continue;
        }
        std::vector<uint8_t> disk = f.disk;
        for (const FileData::Op& op : f.unsynced) {
            uint64_t fate = random() % 10;
            if (op.truncate) {
                // Of ten fates, 0 to 4 apply a truncation and 5 to 9 lose it. For a write, 0 to 2
                // drop it, 3 to 6 store it whole and 7 to 9 tear it.
                if (fate < 5 && static_cast<int64_t>(disk.size()) > op.offset) {
                    disk.resize(static_cast<size_t>(op.offset));
                }
                continue;
            }
            if (fate < 3) {
                continue;  // dropped
            }
            size_t end = static_cast<size_t>(op.offset) + op.data.size();
            if (disk.size() < end) {
                // The file grows to the full end of the write even if its pieces are then lost, so
                // zeros can stand where data was expected.
                disk.resize(end, 0);
            }
            bool torn = fate >= 7;
            // A write of 1300 bytes is handled as pieces of 512, 512 and 276. When torn, each
            // piece draws 0 for the new bytes, 1 for what was there before or 2 for noise.
            for (size_t at = 0; at < op.data.size(); at += PIECE) {
                size_t n = std::min<size_t>(PIECE, op.data.size() - at);
                uint8_t* target = disk.data() + op.offset + at;
                uint64_t piece = torn ? random() % 3 : 0;
                if (piece == 0) {
                    std::memcpy(target, op.data.data() + at, n);
                } else if (piece == 2) {
                    for (size_t i = 0; i < n; ++i) {
                        target[i] = static_cast<uint8_t>(random());
                    }
                }
            }
        }
        // After a restart the program can see just what the disk holds, so both views become equal
        // and the queue is emptied.
        f.disk = disk;
        f.cache = std::move(disk);
        f.unsynced.clear();
        f.onDisk = true;
        ++it;
    }
    powerOff_ = false;
    // A cut that was armed but not reached is cancelled too.
    cutAt_ = -1;
}

// Returns the last synced state, not what the program currently reads. A file not yet synced gives
// an empty result, as does an unknown name.
std::vector<uint8_t> PowerCutVfs::DiskContent(const std::string& name) const {
    std::shared_ptr<FileData> f = Find(name);
    return f ? f->disk : std::vector<uint8_t>();
}

// Installs the content as already synced, so it survives a cut. The name gets a new FileData, and
// a handle opened earlier goes on using the old one.
void PowerCutVfs::SetContent(const std::string& name, std::vector<uint8_t> content) {
    auto f = std::make_shared<FileData>();
    f->disk = content;
    f->cache = std::move(content);
    f->onDisk = true;
    files_[name] = std::move(f);
}

}  // namespace platform
