#include "devtools/PowerCutRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <ostream>
#include <random>

#include "framework/JsonWrapper.h"
#include "framework/LocalData.h"
#include "platform/device/Device.h"
#include "platform/json/ErrorText.h"
#include "platform/log/Log.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PowerCutVfs.h"
#include "platform/store/StoreError.h"
#include "player/SettingData.h"
#include "player/UserData.h"

namespace {

using platform::KeyValueStore;
using platform::LocalNotificationService;

constexpr std::array<std::string_view, 3> SWITCHES = {
    SettingData::MUSIC_KEY, SettingData::SOUND_KEY, SettingData::VIBRATION_KEY};

// What a start must find: the record's text, the switches and the planned reminders.
struct State {
    std::string record;
    std::array<bool, 3> switches{true, true, true};
    bool channels = false;
    int64_t nextId = 1;
    std::vector<int> reminders;

    bool operator==(const State&) const = default;

    std::string Describe() const {
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "," + text.
        std::string ids;
        for (int id : reminders) {
            if (!ids.empty()) {
                ids += ',';
            }
            ids += std::to_string(id);
        }
        return "record " + (record.empty() ? std::string("none") : record) + ", switches " +
               std::to_string(switches[0]) + std::to_string(switches[1]) +
               std::to_string(switches[2]) + ", channels " + std::to_string(channels) +
               ", next id " + std::to_string(nextId) + ", reminders [" + ids + "]";
    }
};

State Read(KeyValueStore& store) {
    State s;
    std::shared_ptr<UserData> record = Corvane::LocalData::Load<UserData>(true);
    s.record = record ? Corvane::JsonWrapper::ToJson(*record) : "";
    for (size_t i = 0; i < SWITCHES.size(); ++i) {
        s.switches[i] = SettingData::GetBool(SWITCHES[i], true);
    }
    s.channels = store.HasKey(LocalNotificationService::CHANNELS_KEY);
    s.nextId = store.GetInt(LocalNotificationService::NEXT_ID_KEY, 1);
    LocalNotificationService service(store);
    for (const platform::Notification& n : service.Scheduled()) {
        s.reminders.push_back(n.id);
    }
    return s;
}

// Forgets everything a run held in memory, as a new process would.
void ForgetRun() {
    KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
}

// One run's changes. Each write goes through the class the game uses for it; before each,
// the state it leaves is pushed onto `steps`, so a cut anywhere leaves one of them (or the
// state before). False once a write did not complete.
class Changes {
public:
    Changes(std::mt19937_64& random, platform::PowerCutVfs& vfs, State& now,
            std::vector<State>& steps, int64_t& acknowledged)
        : random_(random), vfs_(vfs), now_(now), steps_(steps), acknowledged_(acknowledged) {}

    bool One() {
        try {
            switch (random_() % 3) {
                case 0:
                    return Record();
                case 1:
                    return Switch();
                default:
                    return Reminders();
            }
        } catch (const platform::StoreError&) {
            return false;
        }
    }

private:
    bool Acknowledged(const State& next) {
        if (vfs_.PowerIsOff() || KeyValueStore::Shared().HasPendingWrites()) {
            return false;
        }
        // Older states are no longer allowed at the next start.
        now_ = next;
        steps_.clear();
        ++acknowledged_;
        return true;
    }

    bool Record() {
        State next = now_;
        UserData::Change([this, &next](UserData& record) {
            record.coin += 1 + static_cast<int64_t>(random_() % 5000);
            if (random_() % 3 == 0) {
                ++record.level;
            }
            if (random_() % 2 == 0) {
                record.units.push_back(
                    MonsterIngameData{random_() % 2 == 0 ? MonsterType::Melee : MonsterType::Ranged,
                                      static_cast<int>(random_() % 6),
                                      MyVector2Int(static_cast<int>(random_() % 5) - 2,
                                                   static_cast<int>(random_() % 3))});
                if (record.units.size() > 10) {
                    record.units.erase(record.units.begin());
                }
            }
            next.record = Corvane::JsonWrapper::ToJson(record);
            steps_.push_back(next);
        });
        return Acknowledged(next);
    }

    bool Switch() {
        size_t which = random_() % SWITCHES.size();
        State next = now_;
        next.switches[which] = !now_.switches[which];
        steps_.push_back(next);
        SettingData::SetBool(SWITCHES[which], next.switches[which]);
        return Acknowledged(next);
    }

    // As the game plans them at each start: channels, cancel, then a few reminders.
    bool Reminders() {
        LocalNotificationService service(&KeyValueStore::Shared);
        if (!now_.channels) {
            State next = now_;
            next.channels = true;
            steps_.push_back(next);
            service.Initialize({{"reminders", "Reminders", "Come back to the arena"}});
            if (!Acknowledged(next)) {
                return false;
            }
        }
        State cancelled = now_;
        cancelled.reminders.clear();
        steps_.push_back(cancelled);
        service.CancelAll();
        if (!Acknowledged(cancelled)) {
            return false;
        }
        int count = 1 + static_cast<int>(random_() % 3);
        for (int i = 0; i < count; ++i) {
            // Schedule writes the next id, then the list.
            State numbered = now_;
            numbered.nextId = now_.nextId + 1;
            State planned = numbered;
            planned.reminders.push_back(static_cast<int>(now_.nextId));
            steps_.push_back(numbered);
            steps_.push_back(planned);
            platform::Notification n;
            n.title = "The arena misses you";
            n.body = "Your army is waiting";
            n.group = "reminders";
            n.deliveryTime = 638'000'000'000'000'000 + static_cast<int64_t>(random_() % 1'000'000);
            service.Schedule(n);
            if (!Acknowledged(planned)) {
                return false;
            }
        }
        return true;
    }

    std::mt19937_64& random_;
    platform::PowerCutVfs& vfs_;
    State& now_;
    std::vector<State>& steps_;
    int64_t& acknowledged_;
};

// The program's store on the power-cut disk while it lives.
class StoreOnVfs {
public:
    StoreOnVfs() : previousFolder_(platform::Device::DataFolder()) {
        ForgetRun();
        platform::KeyValueStore::OpenOptions options;
        options.vfs = platform::PowerCutVfs::NAME;
        KeyValueStore::UseForShared(options);
        // A name only: the files live in the VFS's memory.
        platform::Device::SetDataFolder("/merge-arena-power-cut");
    }
    ~StoreOnVfs() {
        ForgetRun();
        KeyValueStore::UseForShared({});
        platform::Device::SetDataFolder(previousFolder_);
    }
    StoreOnVfs(const StoreOnVfs&) = delete;
    StoreOnVfs& operator=(const StoreOnVfs&) = delete;

private:
    std::filesystem::path previousFolder_;
};

}  // namespace

PowerCutRun::Result PowerCutRun::Run(int64_t cuts, uint64_t seed, bool ignoreSyncs) {
    Result result;
    std::mt19937_64 random(seed);
    platform::PowerCutVfs vfs;
    vfs.IgnoreSyncs(ignoreSyncs);
    StoreOnVfs onVfs;
    // Every cut fails a write or two, and logs it: thousands of lines that tell nothing here.
    platform::Log::SetStderrEnabled(false);

    State acknowledged;
    std::vector<State> underWay;
    // A run's writes and syncs, from the longest run seen without a cut: the cut falls
    // anywhere in a run, its start and its close included.
    int64_t span = 40;
    auto fault = [&result](std::string text) {
        if (result.faults.size() < 10) {
            result.faults.push_back(std::move(text));
        }
    };
    // A store that fails with the power on fails every run after; a few are enough to see.
    constexpr int64_t FAILURES_SEEN = 20;
    while (result.cuts < cuts && result.failedOpens < FAILURES_SEEN) {
        int64_t before = vfs.Operations();
        vfs.CutPowerAfter(1 + static_cast<int64_t>(random() % static_cast<uint64_t>(span)));
        bool verified = false;
        int64_t* phase = &result.cutsAtStart;
        try {
            ForgetRun();
            KeyValueStore& store = KeyValueStore::Shared();
            State found = Read(store);
            if (!vfs.PowerIsOff()) {
                verified = true;
                ++result.starts;
                if (found != acknowledged &&
                    std::find(underWay.begin(), underWay.end(), found) == underWay.end()) {
                    ++result.lost;
                    fault("start " + std::to_string(result.starts) + " found " + found.Describe() +
                          "; acknowledged was " + acknowledged.Describe());
                }
                acknowledged = found;
                underWay.clear();
                phase = &result.cutsInPlay;
                Changes changes(random, vfs, acknowledged, underWay, result.acknowledged);
                int count = 1 + static_cast<int>(random() % 8);
                for (int i = 0; i < count && changes.One(); ++i) {
                }
                if (!vfs.PowerIsOff()) {
                    // A clean end of the run: the close checkpoints the journal.
                    phase = &result.cutsAtClose;
                    KeyValueStore::CloseShared();
                }
            }
        } catch (const std::exception& e) {
            if (!vfs.PowerIsOff()) {
                ++result.failedOpens;
                fault(std::string(verified ? "run" : "open") +
                      " failed with the power on: " + platform::ErrorText(e));
            }
        }
        ForgetRun();
        if (vfs.PowerIsOff()) {
            ++result.cuts;
            ++*phase;
            vfs.RestorePower(random);
        } else {
            vfs.Disarm();
            span = std::max(span, vfs.Operations() - before);
            // Whatever was under way completed with the clean close.
            if (verified) {
                underWay.clear();
            }
        }
    }
    platform::Log::SetStderrEnabled(true);
    return result;
}

int PowerCutRun::Main(int64_t cuts, uint64_t seed, std::ostream& out) {
    auto started = std::chrono::steady_clock::now();
    Result r = Run(cuts, seed);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const std::string& f : r.faults) {
        out << "fault: " << f << "\n";
    }
    out << "power cuts " << r.cuts << ", acknowledged saves lost " << r.lost
        << ", stores that failed to open " << r.failedOpens << " (starts " << r.starts
        << ", saves acknowledged " << r.acknowledged << ", cuts at start " << r.cutsAtStart
        << ", in play " << r.cutsInPlay << ", at the close " << r.cutsAtClose << ", seed " << seed
        << ", " << static_cast<int64_t>(seconds * 1000) << " ms)\n";
    return r.lost == 0 && r.failedOpens == 0 ? 0 : 1;
}
