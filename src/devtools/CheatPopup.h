#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace platform

// The developer panel of the game scene, opened with the back key: coins, the saved level, the
// HUD's visibility and the bonus bat on demand. A level change takes effect when the panel is
// closed, by reloading the scene.
class CheatPopup : public platform::Component {
public:
    static constexpr int64_t CHEAT_COINS = 1000000000;

    platform::Ref<platform::SceneObject> cheatPopup;
    platform::Ref<platform::SceneObject> gameUI;
    platform::Ref<platform::ui::Text> levelText;
    // Makes the bonus bat appear now; the bat's content sets it (nothing while unset).
    std::function<void()> releaseBat;

    void Add1BCoin();
    void IncLevel();
    // At level 0 the press is ignored: the first level is the lowest.
    void DecLevel();
    void ShowHideUI();
    void ShowBattyReward();
    void Done();

    bool NeedReload() const { return needReload; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void ChangeLevel(int delta);
    void ShowLevel();

    bool needReload = false;
};
