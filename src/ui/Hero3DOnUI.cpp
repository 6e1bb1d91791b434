/*
 * Keeps one 3D figure per unit kind and level and puts a camera picture of the current one into a
 * UI image. SetHero hides the previous figure, gets the next from Figure, which makes it on first
 * use and caches it, and starts its animation. ShowIn picks the picture size and hands the camera
 * to the image, while OnUpdate turns the whole object when rotation was asked for.
 */
#include "ui/Hero3DOnUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/log/Log.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UISystem.h"
#include "units/ActionController.h"

void Hero3DOnUI::OnCreate() {
    Singleton<Hero3DOnUI>::OnCreate();
    arrMeleeAC.resize(meleeLooks.size());
    arrRangedAC.resize(rangedLooks.size());
}

platform::Ref<ActionController> Hero3DOnUI::Figure(MonsterType type, int level) {
    bool ranged = type == MonsterType::Ranged;
    std::vector<platform::Ref<ActionController>>& figures = ranged ? arrRangedAC : arrMeleeAC;
    const std::vector<platform::TemplateRef>& looks = ranged ? rangedLooks : meleeLooks;
    // A level without a look gives an empty Ref, which SetHero logs.
    if (level < 0 || static_cast<size_t>(level) >= looks.size()) {
        return {};
    }
    // The look lists are open to scene wiring, so they may have grown since OnCreate sized the
    // caches.
    if (figures.size() < looks.size()) {
        figures.resize(looks.size());
    }
    // A reference into the cache: assigning it below fills the slot for later calls.
    platform::Ref<ActionController>& figure = figures[static_cast<size_t>(level)];
    if (!figure && looks[static_cast<size_t>(level)]) {
        platform::SceneObject& copy =
            engine().Instantiate(*looks[static_cast<size_t>(level)], &sceneObject());
        // heroCamera draws only LAYER, so a drawable left on another layer would be absent from
        // the picture.
        for (platform::Drawable* d : copy.GetComponentsInChildren<platform::Drawable>(true)) {
            d->layer = LAYER;
        }
        figure = platform::Ref<ActionController>(copy.GetComponent<ActionController>());
        copy.SetActive(false);
    }
    return figure;
}

void Hero3DOnUI::SetHero(MonsterType type, int level, bool activeRotate,
                         HeroActionType heroActionType) {
    this->activeRotate = activeRotate;
    // Done before the lookup, so the old figure goes away even when the new one is missing.
    if (ac) {
        ac->sceneObject().SetActive(false);
    }
    ac = Figure(type, level);
    if (!ac) {
        platform::Log::Error("Hero3DOnUI: no figure for " +
                             std::string(type == MonsterType::Ranged ? "Ranged" : "Melee") +
                             " level " + std::to_string(level));
    } else {
        ac->sceneObject().SetActive(true);
        ac->PlayStage(heroActionType);
    }
    transform().SetLocalRotation(activeRotate
                                     ? glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0))
                                     : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Hero3DOnUI::ShowIn(platform::ui::RawImage& image) {
    if (!heroCamera) {
        return;
    }
    constexpr int kStep = 32;
    const auto* ui = engine().FindSystem<platform::ui::UISystem>();
    const float pixels = ui != nullptr ? ui->DrawnPixels(image.sceneObject()) : 0.0f;
    // Rounded up to a step of 32: 130 pixels gives 5 steps, so 160; 600 gives 608, which the clamp
    // cuts to 512. An unknown size takes the maximum.
    const int side =
        pixels > 0.0f ? static_cast<int>(std::ceil(pixels / kStep)) * kStep : MAX_PICTURE_PIXELS;
    const int fitted = std::clamp(side, kStep, MAX_PICTURE_PIXELS);
    heroCamera->targetSize = {fitted, fitted};
    image.ShowCamera(*heroCamera);
}

void Hero3DOnUI::OnUpdate() {
    if (!activeRotate) {
        return;
    }
    // Scaled by frame time for an even speed: at 90 degrees a second, a 0.02 s frame turns 1.8
    // degrees.
    float degrees = ROTATE_SPEED * engine().time().deltaTime();
    transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) *
                            transform().Rotation());
}
