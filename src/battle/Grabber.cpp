/*
 * Turns press, hold and release of the pointer into the drag of one player unit while the stage is
 * Prepare. A press picks the unit on the cell under the pointer and stores where it stood; each
 * following frame moves the unit and then the cell cursor; the release passes the stored position
 * to the unit's Release. Between frames the drag lives only in selectedMonster and
 * monsterStartPos, and an empty selectedMonster means no drag.
 */
#include "battle/Grabber.h"

#include <stdexcept>

#include "battle/Cell.h"
#include "battle/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/UISystem.h"
#include "ui/UIHitArea.h"
#include "units/ActionController.h"
#include "units/Monster.h"

// A captured pointer counts as over the UI even where no element lies under it. UIHitArea
// components are tested separately, so they still block a press when the engine has no UI system.
bool Grabber::IsNotPointerOverUIObject() {
    platform::Engine& engine = platform::Engine::Current();
    glm::vec2 pointer = engine.input().PointerPosition();
    if (platform::ui::UISystem* ui = engine.FindSystem<platform::ui::UISystem>();
        ui != nullptr && (ui->IsPointerOverUI(pointer) || ui->PointerCaptured())) {
        return false;
    }
    for (UIHitArea* area : engine.FindAllComponents<UIHitArea>()) {
        if (area->HitTest(pointer)) {
            return false;
        }
    }
    return true;
}

glm::vec3 Grabber::GetMousePos() const {
    platform::Camera* camera = platform::Camera::Main(engine());
    if (camera == nullptr) {
        throw std::runtime_error("Ray is not hit plane");
    }
    platform::Ray ray = camera->ScreenPointToRay(engine().input().PointerPosition());
    std::optional<float> distance = ray.IntersectPlane({0.0f, 1.0f, 0.0f}, 0.0f);
    if (!distance) {
        throw std::runtime_error("Ray is not hit plane");
    }
    // A ray that meets the ground at z = 2.0 yields z = 1.7; picking and dragging share this
    // shift.
    return ray.At(*distance) - glm::vec3(0.0f, 0.0f, 0.3f);
}

void Grabber::MoveCursor(glm::vec3 pos) {
    if (!cellCursor) {
        return;
    }
    glm::vec3 c = Cell::ClampPos(pos);
    glm::vec3 now = cellCursor->transform().Position();
    // The cursor follows the clamped x and z but keeps its own height.
    cellCursor->transform().SetPosition({c.x, now.y, c.z});
}

void Grabber::OnUpdate() {
    platform::Ref<GameManager> game = GameManager::I();
    if (!game || game->Stage() != GameStage::Prepare || lockMove) {
        // A fight started mid-drag must not leave the unit hanging between cells.
        if (selectedMonster && game && game->Stage() != GameStage::Prepare) {
            selectedMonster->transform().SetPosition(monsterStartPos);
            if (selectedMonster->AC()) {
                selectedMonster->AC()->SetOutline(false);
            }
            selectedMonster = nullptr;
            if (cellCursor) {
                cellCursor->SetActive(false);
            }
        }
        return;
    }
    const platform::Input& input = engine().input();
    // A successful press falls through to the code below, so the unit moves in the same frame.
    if (input.GetPointerDown() && IsNotPointerOverUIObject()) {
        glm::ivec2 cell = Cell::ToXZCellPos(GetMousePos());
        if (Cell::InMyRange(cell)) {
            selectedMonster = Monster::GetMonster(cell);
            if (selectedMonster) {
                monsterStartPos = selectedMonster->transform().Position();
                if (cellCursor) {
                    cellCursor->SetActive(true);
                }
            }
        }
    }
    if (input.GetPointerUp() && selectedMonster) {
        if (cellCursor) {
            cellCursor->SetActive(false);
        }
        platform::Ref<Monster> released = selectedMonster;
        // Cleared before Release, so the block below cannot move the released unit again in this
        // frame.
        selectedMonster = nullptr;
        released->Release(monsterStartPos);
    }
    // A unit consumed by a merge reads as absent from here on.
    if (selectedMonster) {
        selectedMonster->MoveByMouse(GetMousePos());
        MoveCursor(selectedMonster->transform().Position());
    }
}
