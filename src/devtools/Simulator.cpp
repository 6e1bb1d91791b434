#include "devtools/Simulator.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "battle/GameManager.h"
#include "content/GameScenes.h"
#include "devtools/SaveJournal.h"
#include "framework/LocalData.h"
#include "platform/core/Engine.h"
#include "platform/core/StopSignal.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/KeyValueStore.h"
#include "player/UserData.h"
#include "rewards/DailyReward.h"
#include "rewards/IdleReward.h"
#include "services/AudioOutput.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"
#include "units/Monster.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int MAX_RETRIES = 40;
constexpr double MAX_FIGHT_SECONDS = 180.0;

// A SIGINT or SIGTERM arrived: the run ends after the current frame.
struct Stopped {};

// A data folder of its own, removed afterwards however the run ends (or `given`, kept); the
// program's folders come back.
class TemporaryDataFolder {
public:
    explicit TemporaryDataFolder(const std::filesystem::path& given)
        : previous_(platform::Device::DataFolder()) {
        if (!given.empty()) {
            path_ = given;
            Switch(path_);
            // A save in use or not writable stops the run here, not inside a frame; the lock
            // comes first, as the open may write.
            lock_ = std::make_unique<platform::DataFolderLock>(
                path_, platform::KeyValueStore::DEFAULT_BUSY_TIMEOUT);
            platform::KeyValueStore::Shared();
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "merge-arena-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary data folder");
        }
        path_ = pattern;
        temporary_ = true;
        Switch(path_);
        // Removed at exit: the saves need not wait for the disk.
        platform::KeyValueStore::Shared().SetDurable(false);
    }
    ~TemporaryDataFolder() {
        lock_.reset();
        Switch(previous_);
        if (temporary_) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

private:
    static void Switch(const std::filesystem::path& folder) {
        platform::KeyValueStore::CloseShared();
        Corvane::LocalData::Reset();
        UserData::ResetCache();
        platform::Device::SetDataFolder(folder);
    }
    std::filesystem::path previous_;
    std::filesystem::path path_;
    bool temporary_ = false;
    std::unique_ptr<platform::DataFolderLock> lock_;
};

class Player {
public:
    explicit Player(platform::Engine& engine) : engine_(engine) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.Step(FRAME);
            if (platform::StopSignal::Requested()) {
                throw Stopped{};
            }
        }
    }

    // Steps until the level is ready to be prepared.
    bool WaitForPrepare() {
        for (int i = 0; i < 600; ++i) {
            platform::Ref<GameManager> game = GameManager::I();
            // A game scene that came in this frame has not started its set-up yet.
            if (game && game->IsStarted() && game->Stage() == GameStage::Prepare &&
                !game->IsSettingUp()) {
                return true;
            }
            Frames(1);
        }
        return false;
    }

    // Buys the cheaper kind while it can be paid and merges every equal pair.
    void Prepare() {
        // The camera glides back to the start view for a second after a level; a player's
        // drags aim at where the units stand once it has.
        Frames(70);
        MergeAll();
        for (int guard = 0; guard < 200; ++guard) {
            std::shared_ptr<const UserData> data = UserData::Cache();
            int64_t before = data->coin;
            size_t units = data->units.size();
            MonsterType first =
                data->CalCost(MonsterType::Ranged) < data->CalCost(MonsterType::Melee)
                    ? MonsterType::Ranged
                    : MonsterType::Melee;
            MonsterType second =
                first == MonsterType::Melee ? MonsterType::Ranged : MonsterType::Melee;
            if (!TryBuy(first) && !TryBuy(second)) {
                break;
            }
            Frames(1);
            MergeAll();
            std::shared_ptr<const UserData> after = UserData::Cache();
            if (after->coin == before && after->units.size() == units) {
                break;
            }
        }
    }

    // Starts the fight and steps until the level ends; false when it never does.
    bool Fight() {
        UIManager::I()->StartFight();
        int limit = static_cast<int>(MAX_FIGHT_SECONDS / FRAME);
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (GameManager::I()->Stage() == GameStage::End) {
                return true;
            }
        }
        return false;
    }

    // Waits for the end popup and goes on as it would: next level or retry. Returns the result.
    bool FinishLevel() {
        for (int i = 0; i < 600; ++i) {
            platform::Ref<EndGamePopup> popup = EndGamePopup::I();
            if (popup && popup->IsShown()) {
                bool win = popup->IsWin();
                popup->Continue();
                return win;
            }
            Frames(1);
        }
        throw std::runtime_error("the end-of-level popup never opened");
    }

private:
    bool TryBuy(MonsterType type) {
        std::shared_ptr<const UserData> data = UserData::Cache();
        bool full = UIManager::IsBoardFull(*data);
        int64_t price = data->CalCost(type);
        if (full) {
            const MonsterIngameData* target = UIManager::FindUpgradeTarget(*data, type);
            if (target == nullptr) {
                return false;
            }
            price = data->CalCost(type, target->level);
        }
        if (data->coin < price) {
            return false;
        }
        UIManager::I()->OnSpawnClick(type);
        return true;
    }

    // Drags units onto equal ones, lowest levels first, until no pair is left.
    void MergeAll() {
        for (int guard = 0; guard < 64; ++guard) {
            platform::Ref<Monster> a;
            platform::Ref<Monster> b;
            for (const platform::Ref<Monster>& u : Monster::All) {
                if (!u || u->IsEnemy()) {
                    continue;
                }
                for (const platform::Ref<Monster>& v : Monster::All) {
                    if (v && v != u && !v->IsEnemy() && v->Type() == u->Type() &&
                        v->Level() == u->Level() &&
                        v->Level() + 1 < static_cast<int>(v->arrActionControllerPrefab.size()) &&
                        (!a || u->Level() < a->Level())) {
                        a = u;
                        b = v;
                    }
                }
            }
            if (!a || !b) {
                return;
            }
            CloseOpenPopups();
            Drag(a->transform().Position(), b->transform().Position());
        }
    }

    // A popup that opened over the board (a new unit, the daily calendar) takes every press
    // until it is closed, as a player closes it.
    template <class Popup>
    static bool CloseIfOpen() {
        platform::Ref<Popup> popup = Popup::I();
        if (popup && popup->root && popup->root->ActiveSelf()) {
            popup->CloseClick();
            return true;
        }
        return false;
    }

    void CloseOpenPopups() {
        bool closed = CloseIfOpen<NewUnitPopup>();
        closed = CloseIfOpen<DailyReward>() || closed;
        closed = CloseIfOpen<IdleReward>() || closed;
        if (closed) {
            Frames(30);
        }
    }

    // The pointer presses over `from` and lets go over `to`; the drag input moves units 0.3
    // nearer than the pointer's ground point, so aim 0.3 further.
    void Drag(glm::vec3 from, glm::vec3 to) {
        platform::Camera* camera = platform::Camera::Main(engine_);
        auto screen = [camera](glm::vec3 p) {
            return camera->WorldToScreenPoint(p + glm::vec3(0.0f, 0.0f, 0.3f))
                .value_or(glm::vec3(0));
        };
        glm::vec3 a = screen(from);
        glm::vec3 b = screen(to);
        engine_.input().PointerDown({a.x, a.y});
        Frames(1);
        engine_.input().PointerMove({b.x, b.y});
        Frames(1);
        engine_.input().PointerUp({b.x, b.y});
        Frames(1);
    }

    platform::Engine& engine_;
};

std::string Army(const UserData& data) {
    std::map<std::pair<int, int>, int> counts;
    for (const MonsterIngameData& u : data.units) {
        ++counts[{static_cast<int>(u.type), u.level}];
    }
    std::string text;
    for (const auto& [key, n] : counts) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key.first == 0 ? 'M' : 'R';
        text += std::to_string(key.second + 1);
        if (n > 1) {
            text += 'x';
            text += std::to_string(n);
        }
    }
    return text;
}

int Simulate(int fromLevel, int toLevel, uint64_t seed, std::ostream& out,
             const std::filesystem::path& dataFolder, const std::filesystem::path& journal) {
    TemporaryDataFolder folder(dataFolder);
    std::optional<SaveJournal> saves;
    if (!journal.empty()) {
        saves.emplace(journal, UserData::CLASS_NAME);
    }
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    platform::Engine engine;
    engine.random().Seed(seed);
    engine.System<platform::GraphicsSystem>().SetNeverDrawn(true);
    engine.System<AudioOutput>().SetNeverHeard(true);
    content::RegisterGameScenes(engine);
    engine.LoadScene(content::LOADING_SCENE);
    Player player(engine);
    player.Frames(3);
    int result = 0;
    for (int level = 1; level <= toLevel; ++level) {
        int retries = 0;
        bool won = false;
        while (!won) {
            if (!player.WaitForPrepare()) {
                out << "level " << level << ": the set-up never finished\n";
                return 1;
            }
            player.Prepare();
            if (!player.Fight()) {
                out << "level " << level << ": the fight never ended\n";
                return 1;
            }
            won = player.FinishLevel();
            if (!won && ++retries > MAX_RETRIES) {
                out << "level " << level << ": lost " << retries << " times, stopping\n";
                return 1;
            }
        }
        if (level >= fromLevel) {
            std::shared_ptr<const UserData> data = UserData::Cache();
            out << "level " << level << ": win, retries " << retries << ", coins " << data->coin
                << ", army " << Army(*data) << "\n";
        }
    }
    // Levels played but not on disk must not pass for a saved run.
    platform::KeyValueStore& store = platform::KeyValueStore::Shared();
    if (!store.RetryPendingWrites()) {
        out << "the last save failed: " << store.WriteFailure().value_or("") << "\n";
        return 1;
    }
    return result;
}

}  // namespace

int RunSimulate(int fromLevel, int toLevel, uint64_t seed, std::ostream& out,
                const std::filesystem::path& dataFolder, const std::filesystem::path& journal) {
    try {
        return Simulate(fromLevel, toLevel, seed, out, dataFolder, journal);
    } catch (const Stopped&) {
        out << "stopped by signal " << platform::StopSignal::Number() << "\n";
        return platform::StopSignal::ExitCode();
    }
}
