#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace platform {

// An SQLite file layer in memory that models a disk with a write cache, for tests of power
// loss as SQLite's own crash tests do them. Every write or truncation reaches the cache at
// once and the disk only at the file's next sync. CutPowerAfter arms a cut at the n-th write,
// sync or truncation from then on: from the cut every call fails as the power is gone, and
// RestorePower makes each file what its disk would hold, the synced content with each later
// write kept, dropped, or torn into a mix of kept, dropped and garbled 512-byte pieces, then
// powers up again. The shared memory of WAL mode is lost with the power. Registered under
// NAME while the object lives; one at a time, main thread only.
class PowerCutVfs {
public:
    static constexpr const char* NAME = "merge-arena-power-cut";

    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The cut comes with the `operations`-th write, sync or truncation from now (1: the next).
    void CutPowerAfter(int64_t operations);
    // No cut armed.
    void Disarm() { cutAt_ = -1; }
    bool PowerIsOff() const { return powerOff_; }
    // The disk after the cut, chosen with `random`; the power comes back on.
    void RestorePower(std::mt19937_64& random);
    // Writes, syncs and truncations so far.
    int64_t Operations() const { return operations_; }

    // Every write fails with this SQLite code (SQLITE_FULL: a full disk) until set to 0.
    void FailWritesWith(int code) { failWrites_ = code; }
    // Syncs return at once without reaching the disk, as with synchronous=OFF or a disk that
    // ignores flushes: the tests of the checker itself.
    void IgnoreSyncs(bool ignore) { ignoreSyncs_ = ignore; }

    // What the disk holds of `name`; empty when there is no such file.
    std::vector<uint8_t> DiskContent(const std::string& name) const;
    // Replaces a file (cache and disk) with `content`. Every connection must be closed before
    // RestorePower: the shared memory they map goes with the power.
    void SetContent(const std::string& name, std::vector<uint8_t> content);

    struct FileData;
    struct Handle;

private:
    friend struct PowerCutCalls;

    // Counts an operation; false when the power is (or now goes) off.
    bool Operate();
    std::shared_ptr<FileData> Find(const std::string& name) const;

    std::unique_ptr<sqlite3_vfs> vfs_;
    std::map<std::string, std::shared_ptr<FileData>> files_;
    int64_t operations_ = 0;
    int64_t cutAt_ = -1;
    bool powerOff_ = false;
    int failWrites_ = 0;
    bool ignoreSyncs_ = false;
};

}  // namespace platform
