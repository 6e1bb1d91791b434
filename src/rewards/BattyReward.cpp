/*
 * Runs the bonus bat from its release to the payout. ShowBattyGO starts an endless tween, and
 * every late update while the bat is active puts the tap target and the bat's picture where the
 * battle camera sees it. Show opens the popup, whose video offer hands GetBattyReward over as the
 * action to run. Flight and popup are independent: Hide leaves the bat flying, and StopBattyGO
 * leaves the popup open.
 */
#include "rewards/BattyReward.h"

#include <cmath>
#include <memory>
#include <string>

#include "framework/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITweens.h"
#include "player/UserData.h"
#include "services/AnalyticsEvents.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"

namespace {

// The backdrop of the slide-in popups, faded in as they open.
constexpr float POPUP_BACKDROP_ALPHA = 0.9f;

}  // namespace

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
    // Only x is set; height and depth stay as they were, so the flight line follows the object's
    // own placement.
    t.SetPosition({FLIGHT_FROM_X, at.y, at.z});
    // Minus one loops with Yoyo repeats without end: 10 seconds across, 10 back, until StopBattyGO
    // kills the tween.
    battyGOTween = platform::Tweens::Move(t, {FLIGHT_TO_X, at.y, at.z}, FLIGHT_TIME)
                       .SetEase(platform::Ease::Linear)
                       .SetLoops(-1, platform::LoopType::Yoyo);
    // The tap target is in place from the first frame, not one frame late.
    FollowBat();
}

void BattyReward::StopBattyGO() {
    // The tween tells whether a flight is on, so a call with no bat released changes nothing.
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
    // Over the board and the still flying bat, as every popup dims what is behind it.
    if (background) {
        background->sceneObject().SetActive(true);
        // Cleared on each opening, as an earlier fade may have left the alpha at 0.9.
        background->color.a = 0.0f;
        platform::ui::UITweens::Fade(*background, POPUP_BACKDROP_ALPHA, ANIM_TIME);
    }
    popup->SetActive(true);
    platform::Transform& t = popup->transform();
    t.SetLocalScale(glm::vec3(0.5f));
    platform::Tweens::Scale(t, 1.0f, ANIM_TIME).SetEase(platform::Ease::OutQuad);
    if (coin) {
        // Appended, not concatenated: g++ 12 warns falsely on "+" + string at -O3.
        std::string text = "+";
        // Worked out from the cached record when the popup opens; a level reward of 1000 is passed
        // on as 12000. GetBattyReward computes the sum afresh instead of reusing this text.
        text += Corvane::Utils::NumberToKMB(RATIO * UserData::Cache()->GetReward(true));
        coin->text = std::move(text);
    }
}

void BattyReward::Hide() {
    if (popup) {
        popup->SetActive(false);
    }
    if (background) {
        background->sceneObject().SetActive(false);
    }
}

void BattyReward::ShowVideo() {
    RewardedVideo::Offer(*this, &BattyReward::GetBattyReward);
    Hide();
}

void BattyReward::GetBattyReward() {
    int64_t gain = 0;
    // The gain is computed inside the change, from the same record that receives it, and carried
    // out by reference for the counter and the analytics reason.
    std::shared_ptr<const UserData> userData = UserData::Change([&gain](UserData& data) {
        gain = RATIO * data.GetReward(true);
        data.AddCoin(gain);
    });
    platform::Ref<UIManager> hud = UIManager::I();
    hud->SetCoinAndButton();
    hud->TweenCoin(userData->coin - gain, userData->coin);
    RewardedVideo::Completed(AnalyticsEvents::BattyReason(gain));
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
    // With no screen point for the bat, the target and the picture stay where they last were.
    std::optional<glm::vec3> screen = camera->WorldToScreenPoint(battyGO->transform().Position());
    if (!screen) {
        return;
    }
    glm::vec2 canvas =
        engine().System<platform::ui::UISystem>().ScreenToCanvas({screen->x, screen->y});
    battyClickButton->transform().SetPosition({canvas.x, canvas.y, 0.0f});
    PhotographBat(*camera, canvas);
}

void BattyReward::PhotographBat(const platform::Camera& battle, glm::vec2 canvasPoint) {
    if (!batCamera || !batPicture) {
        return;
    }
    glm::vec3 bat = battyGO->transform().Position();
    glm::vec3 eye = battle.transform().Position();
    glm::vec3 towards = bat - eye;
    // Depth is measured along the camera's forward axis, not as straight distance, because that is
    // what sets the size in a perspective view. Zero or less means the bat is not in front of the
    // camera; leaving then also keeps the division and the normalize below defined.
    float depth = glm::dot(towards, battle.transform().Forward());
    if (depth <= 0.0f || glm::length(towards) <= 0.0f) {
        return;
    }
    // From the battle camera's side, so the picture shows the bat as the field's view would.
    platform::Transform& photographer = batCamera->transform();
    photographer.SetPosition(bat - glm::normalize(towards) * BAT_CAMERA_DISTANCE);
    photographer.LookAt(bat, battle.transform().Up());
    // The angle that makes the view span 3.4 units at distance 8: half the span is 1.7, atan(1.7 /
    // 8) is about 12 degrees, doubled 24. Changing either constant alone changes how large the bat
    // appears within its picture.
    batCamera->fieldOfView =
        glm::degrees(2.0f * std::atan(PICTURE_WORLD_SIZE * 0.5f / BAT_CAMERA_DISTANCE));
    batPicture->ShowCamera(*batCamera);
    // The picture's world span as the battle camera sees it at the bat's depth.
    float canvasHeight = engine().System<platform::ui::UISystem>().CanvasSize().y;
    // The view is 2 * depth * tan(fov / 2) world units high at the bat. With a canvas height of
    // 1920, a field of view of 60 degrees and depth 10, that is about 11.5 units, so 166 canvas
    // units per world unit and a picture about 565 wide.
    float unitsPerMetre =
        canvasHeight / (2.0f * depth * std::tan(glm::radians(battle.fieldOfView) * 0.5f));
    float size = PICTURE_WORLD_SIZE * unitsPerMetre;
    platform::Transform& picture = batPicture->transform();
    picture.SetPosition({canvasPoint.x, canvasPoint.y, 0.0f});
    if (auto* rect = batPicture->sceneObject().GetComponent<platform::ui::RectTransform>()) {
        rect->sizeDelta = {size, size};
    }
}
