#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/DisposableRoutine.h"
#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "ui/RewardedVideo.h"

namespace platform {
class SceneObject;
namespace ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace platform

class UserData;

// The end-of-level popup: the result, the strongest unit as a 3D figure, the reward counting
// up and a multiplier bar whose moving arrow sets what a rewarded video pays. While it is
// open the next level (or the same one again) is built behind it.
class EndGamePopup : public Corvane::Singleton<EndGamePopup> {
public:
    // A background picture: an atlas name (empty: plain) and its tint.
    struct Picture {
        std::string sprite;
        glm::vec4 color{1.0f};
    };

    platform::Ref<platform::SceneObject> main;
    platform::Ref<platform::ui::Image> bgHero;
    platform::Ref<platform::ui::RawImage> heroIcon;
    platform::Ref<platform::SceneObject> winBanner;
    platform::Ref<platform::SceneObject> loseBanner;
    platform::Ref<platform::ui::Image> bg;
    Picture winBg;
    Picture loseBg;
    platform::Ref<platform::ui::Text> rewardNumber;
    platform::Ref<platform::ui::Text> videoRewardNumber;
    platform::Ref<platform::SceneObject> spinArrow;
    platform::Ref<platform::ui::Button> noThankButton;

    static constexpr float ANIM_TIME = 0.3f;
    std::vector<int32_t> arrXReward{5, 8, 10, 7, 5};
    bool isWin = false;
    int64_t reward = 0;
    int64_t xReward = 0;
    bool showVideoClicked = false;
    int32_t z2 = 0;
    int32_t z2Old = -1;

    // --- Scene wiring -------------------------------------------------------------------
    // Asks for the rewarded video of the video button.
    RewardedVideo::Player showRewardedAd = RewardedVideo::Show;

    void Show(bool isWin);
    void OnShowVideoClick();
    void OnNoThanksClick();
    void Hide();

    bool IsShown() const;
    bool IsWin() const { return isWin; }
    int64_t Reward() const { return reward; }
    // Leaves the popup at once, as the developer tools and the simulator do: it closes, and
    // the level it stands for is built now if that has not happened yet.
    void Continue() { Hide(); }
    // The next level or the retry has not been built yet.
    bool LevelChangePending() const { return levelChangePending; }

    // The multiplier bar's length in layout units, the arrow's range; the factory lays the
    // bar out in it and the arrow's x is its bar position less half of it.
    static constexpr double BAR_LENGTH = 500.0;

    // Where the arrow stands at `seconds` of game time: 0..BAR_LENGTH, there and back in 4 s.
    static float ArrowPosition(double seconds);
    // One arrow step at bar position `p`: the arrow's x, its segment and the video's reward.
    void MoveArrow(float p);

    // Closing after this result, with the level number now shown, releases the bonus bat.
    static bool ReleasesBat(bool isWin, int levelNumber);
    // Closing with this record opens the daily gift calendar for the first time.
    static bool OpensDailyReward(const UserData& record);
    // Closing with this record starts the idle reward's clock for the first time.
    static bool StartsIdleReward(const UserData& record);

    void OnCreate() override;
    void OnUpdate() override;

private:
    platform::Routine ShowRoutine();
    void PickHero();
    void OnShowAnimComplete();
    void OnRewardVideoCompleted();
    void ChangeLevel();

    bool levelChangePending = false;
    std::optional<Corvane::DisposableRoutine> levelChange;
    platform::RoutineHandle showRoutine;
};
