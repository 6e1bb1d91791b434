#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "records/MonsterType.h"
#include "ui/CardItem.h"

namespace platform {
class IVideoBreakPresenter;
}

class UserData;

// The rewarded "video" of the program's own ad provider: a full-screen break that counts down
// its seconds over the card of a unit the player has not reached yet. Watching to the end
// reports a full watch; the close button, shown from the start, ends it early. The game is
// paused under it (time scale 0) and the break itself runs on real time.
class VideoBreak : public platform::Component {
public:
    static constexpr const char* CAPTION_LOCKED = "MERGE TO UNLOCK!";
    static constexpr const char* CAPTION_REACHED = "YOUR STRONGEST!";
    // Degrees a second of the light behind the card.
    static constexpr float BURST_SPEED = 30.0f;
    // The caption's beat: scale amplitude and beats a second.
    static constexpr float PULSE = 0.06f;
    static constexpr float PULSE_RATE = 1.2f;

    // The unit a break shows.
    struct Preview {
        MonsterType type = MonsterType::Melee;
        int level = 0;
        bool reached = false;  // every level of both kinds is owned already
    };

    platform::Ref<platform::SceneObject> root;
    platform::Ref<platform::SceneObject> closeButton;
    platform::Ref<platform::ui::Text> countdownText;
    platform::Ref<CardItem> card;
    platform::Ref<platform::ui::Text> unitName;
    platform::Ref<platform::ui::Text> levelText;
    platform::Ref<platform::ui::Text> captionText;
    platform::Ref<platform::ui::Image> progressFill;
    platform::Ref<platform::SceneObject> sunburst;

    // The highest saved level + 1 of a kind, capped at its last level; kinds take turns from
    // one break to the next (`breakIndex`), a kind with nothing left to reach gives way.
    static Preview PreviewUnit(const UserData& data, int meleeLevels, int rangedLevels,
                               int breakIndex);

    // `done` runs once: true when the break ran to its end, false when it was closed early
    // (or refused because one is showing).
    void Present(float seconds, std::function<void(bool watchedToEnd)> done);
    bool IsShown() const { return static_cast<bool>(done_); }
    const Preview& Shown() const { return preview_; }
    float Remaining() const { return remaining_; }
    // The close button.
    void Close();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void Finish(bool watchedToEnd);
    void ShowPreview();
    void ShowTime();

    std::function<void(bool)> done_;
    float seconds_ = 0.0f;
    float remaining_ = 0.0f;
    float burstAngle_ = 0.0f;
    float pausedTimeScale_ = 1.0f;
    int breaks_ = 0;
    Preview preview_;
    // What the ad service holds to reach this screen; gone with it.
    std::shared_ptr<platform::IVideoBreakPresenter> presenter_;
};
