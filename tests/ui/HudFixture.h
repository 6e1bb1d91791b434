#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "GameSceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/Records.h"
#include "ui/UIManager.h"

using testsupport::Saved;
using testsupport::Unit;

// The game scene with its HUD, clicked as a player would: through the pointer, on the centre
// of an element named by the end of its path.
class HudFixture : public GameSceneFixture {
public:
    UIManager& hud() { return *UIManager::I(); }
    platform::ui::UISystem& ui() { return engine().System<platform::ui::UISystem>(); }

    // False when no active element has that path.
    bool Click(const std::string& suffix) {
        platform::SceneObject* element = ui().FindElement(suffix);
        if (element == nullptr) {
            return false;
        }
        driver->Click(ui().ScreenCentre(*element));
        driver->Step();
        return true;
    }
    bool Shown(const std::string& suffix) { return ui().FindElement(suffix) != nullptr; }
    // The label of the first active element with that path, as the player reads it.
    std::string TextOf(const std::string& suffix) {
        platform::SceneObject* element = ui().FindElement(suffix);
        if (element == nullptr || element->GetComponent<platform::ui::Text>() == nullptr) {
            return "<no label " + suffix + ">";
        }
        return element->GetComponent<platform::ui::Text>()->text;
    }
    // An element's rectangle as the UI dump gives it (canvas units, top-left origin: x, y,
    // width, height) and its place in drawing order; nullopt without that full path.
    struct Placed {
        glm::vec4 rect;
        size_t order;
    };
    std::optional<Placed> Place(const std::string& path) {
        nlohmann::json tree = ui().DumpTree();
        for (size_t i = 0; i < tree.size(); ++i) {
            if (tree[i]["path"] == path) {
                const auto& r = tree[i]["rect"];
                return Placed{
                    {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()},
                    i};
            }
        }
        return std::nullopt;
    }
    static bool Overlap(glm::vec4 a, glm::vec4 b) {
        return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    }
};
