/*
 * Feeds a checked script into the engine's Input, one frame at a time. BeforeFrame first plays the
 * pending entries that are due, then starts the steps whose frame has come; Start sends a step's
 * first event at once and queues the rest in pending_ for later frames. Targets are looked up only
 * at that start, so a later move of the element or the camera does not change a gesture already
 * under way. A step that cannot be placed is logged through Fail and ends the call with false.
 */
#include "app/InputScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "battle/Cell.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Log.h"
#include "platform/ui/UISystem.h"

namespace app {
namespace {

std::string Point(glm::vec2 p) {
    // Appended piece by piece: GCC 12 warns falsely on "(" + std::string at -O3.
    std::string out = "(";
    out += std::to_string(std::lround(p.x));
    out += ", ";
    out += std::to_string(std::lround(p.y));
    out += ")";
    return out;
}

// Walks up from b through its parents; b itself counts as a match, and a null b gives false.
bool IsSameOrAncestor(const platform::SceneObject* a, const platform::SceneObject* b) {
    for (const platform::SceneObject* o = b; o != nullptr; o = o->Parent()) {
        if (o == a) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool InputScriptPlayer::Fail(const InputScript::Step& step, const std::string& problem) const {
    platform::Log::Error("Input script " + script_.Name() + ": " + step.Describe() + ": " +
                         problem);
    return false;
}

// Empty without a main camera or when the camera gives no screen point for the cell; the z of the
// point is dropped.
std::optional<glm::vec2> InputScriptPlayer::CellOnScreen(platform::Engine& engine,
                                                         glm::ivec2 cell) const {
    platform::Camera* camera = platform::Camera::Main(engine);
    if (camera == nullptr) {
        return std::nullopt;
    }
    std::optional<glm::vec3> p = camera->WorldToScreenPoint(Cell::ToRealPos(cell));
    if (!p) {
        return std::nullopt;
    }
    return glm::vec2(p->x, p->y);
}

bool InputScriptPlayer::Start(platform::Engine& engine, const InputScript::Step& step, int frame) {
    platform::Input& in = engine.input();
    switch (step.kind) {
        case InputScript::Kind::Click: {
            auto* ui = engine.FindSystem<platform::ui::UISystem>();
            platform::SceneObject* element = ui != nullptr ? ui->FindElement(step.target) : nullptr;
            if (element == nullptr) {
                return Fail(step, "no active UI element's path ends with \"" + step.target + "\"");
            }
            glm::vec2 centre = ui->ScreenCentre(*element);
            // Something else on top takes the click, as it would a player's; say so.
            if (platform::ui::Graphic* hit = ui->Raycast(centre);
                hit == nullptr || !(IsSameOrAncestor(element, &hit->sceneObject()) ||
                                    IsSameOrAncestor(&hit->sceneObject(), element))) {
                // Only a warning: the press still goes to the centre and the step counts as
                // started. A hit on a child or a parent of the element is no cause for one.
                platform::Log::Warning(
                    "Input script " + script_.Name() + ": " + step.Describe() + ": " +
                    platform::ui::UISystem::PathOf(*element) + " at " + Point(centre) +
                    (hit == nullptr
                         ? " takes no hits"
                         : " lies under " + platform::ui::UISystem::PathOf(hit->sceneObject())));
            }
            in.PointerMove(centre);
            in.PointerDown(centre);
            // Released where it was pressed. The key is a filler that the Up action does not read.
            pending_.push_back({frame + 1, Action::Up, centre, platform::Key::Escape});
            return true;
        }
        case InputScript::Kind::Drag: {
            std::optional<glm::vec2> from = CellOnScreen(engine, step.from);
            std::optional<glm::vec2> to = CellOnScreen(engine, step.to);
            if (!from || !to) {
                return Fail(step, "no main camera shows the grid on this frame");
            }
            in.PointerMove(*from);
            in.PointerDown(*from);
            // Even steps along a straight line: with x from 100 to 180, the fourth move has k =
            // 0.5 and x = 140. The eighth lands on the target, and the release follows one frame
            // later.
            for (int i = 1; i <= InputScript::DRAG_MOVES; ++i) {
                float k = static_cast<float>(i) / InputScript::DRAG_MOVES;
                pending_.push_back(
                    {frame + i, Action::Move, glm::mix(*from, *to, k), platform::Key::Escape});
            }
            pending_.push_back(
                {frame + InputScript::DRAG_MOVES + 1, Action::Up, *to, platform::Key::Escape});
            return true;
        }
        case InputScript::Kind::Key:
            in.KeyDown(step.key);
            pending_.push_back({frame + 1, Action::KeyUp, glm::vec2(0.0f), step.key});
            return true;
    }
    return true;
}

bool InputScriptPlayer::BeforeFrame(platform::Engine& engine, int frame) {
    platform::Input& in = engine.input();
    // What earlier steps left for this frame goes first: a release before the next press.
    for (const Pending& p : pending_) {
        if (p.frame > frame) {
            continue;
        }
        switch (p.action) {
            case Action::Move:
                in.PointerMove(p.position);
                break;
            case Action::Up:
                in.PointerMove(p.position);
                in.PointerUp(p.position);
                break;
            case Action::KeyUp:
                in.KeyUp(p.key);
                break;
        }
    }
    // Uses the same test as the loop above, so what was played is removed and not played again.
    // Start below adds entries for later frames only.
    std::erase_if(pending_, [frame](const Pending& p) { return p.frame <= frame; });
    const std::vector<InputScript::Step>& steps = script_.Steps();
    // Steps are sorted by frame, so the first later one ends the loop. A failed step leaves next_
    // pointing at it, so Finished does not turn true.
    while (next_ < steps.size() && steps[next_].frame <= frame) {
        if (!Start(engine, steps[next_], frame)) {
            return false;
        }
        ++next_;
    }
    return true;
}

}  // namespace app
