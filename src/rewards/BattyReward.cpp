#include "rewards/BattyReward.h"

#include <memory>
#include <string>

#include "battle/GameManager.h"
#include "framework/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/UserData.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "ui/UIManager.h"

void BattyReward::ShowBattyGO() {
    if (!battyGO || battyGO->ActiveInHierarchy()) {
        return;
    }
    battyGO->SetActive(true);
    if (battyClickButton) {
        battyClickButton->SetActive(true);
    }
    platform::Transform& t = battyGO->transform();
    glm::vec3 at = t.Position();
    t.SetPosition({FLIGHT_FROM_X, at.y, at.z});
    battyGOTween = platform::Tweens::Move(t, {FLIGHT_TO_X, at.y, at.z}, FLIGHT_TIME)
                       .SetEase(platform::Ease::Linear)
                       .SetLoops(-1, platform::LoopType::Yoyo);
    // The tap target is in place from the first frame, not one frame late.
    FollowBat();
}

void BattyReward::StopBattyGO() {
    if (!battyGOTween.IsActive()) {
        return;
    }
    battyGOTween.Kill();
    if (battyGO) {
        battyGO->SetActive(false);
    }
    if (battyClickButton) {
        battyClickButton->SetActive(false);
    }
}

void BattyReward::Show() {
    if (!popup) {
        return;
    }
    popup->SetActive(true);
    platform::Transform& t = popup->transform();
    t.SetLocalScale(glm::vec3(0.5f));
    platform::Tweens::Scale(t, 1.0f, ANIM_TIME).SetEase(platform::Ease::OutQuad);
    if (coin) {
        // Appended, not concatenated: g++ 12 warns falsely on "+" + string at -O3.
        std::string text = "+";
        text += Corvane::Utils::NumberToKMB(RATIO * UserData::Cache()->GetReward(true));
        coin->text = std::move(text);
    }
}

void BattyReward::Hide() {
    if (popup) {
        popup->SetActive(false);
    }
}

void BattyReward::ShowVideo() {
    platform::Ref<BattyReward> self(this);
    auto reward = [self] {
        if (self) {
            self->GetBattyReward();
        }
    };
    // No ad manager counts as no video ready.
    platform::Ref<AdsManager> ads = AdsManager::I();
    if (!ads || !ads->ShowRewardedAd(reward)) {
        UIManager::I()->ShowToastText("REWARD VIDEO NOT AVAILABLE");
    }
    Hide();
}

void BattyReward::GetBattyReward() {
    std::shared_ptr<UserData> userData = UserData::Load();
    int64_t gain = RATIO * userData->GetReward(true);
    userData->AddCoin(gain);
    userData->Save();
    platform::Ref<UIManager> hud = UIManager::I();
    hud->SetCoinAndButton();
    hud->TweenCoin(userData->coin - gain, userData->coin);
    AnalyticsEvents::AdsCompletedBatty(GameManager::I()->levelIndex + 1, gain);
}

void BattyReward::OnLateUpdate() {
    if (battyGO && battyGO->ActiveInHierarchy()) {
        FollowBat();
    }
}

void BattyReward::FollowBat() {
    if (!battyGO || !battyClickButton) {
        return;
    }
    const platform::Camera* camera = platform::Camera::Main(engine());
    if (camera == nullptr) {
        return;
    }
    std::optional<glm::vec3> screen = camera->WorldToScreenPoint(battyGO->transform().Position());
    if (!screen) {
        return;
    }
    glm::vec2 canvas =
        engine().System<platform::ui::UISystem>().ScreenToCanvas({screen->x, screen->y});
    battyClickButton->transform().SetPosition({canvas.x, canvas.y, 0.0f});
}
