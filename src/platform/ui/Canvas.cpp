/*
 * Ties a canvas to the UI system while it is active and carries size changes down its tree. The
 * size itself lives in the RectTransform on the same object, which OnCreate adds if it is absent.
 */
#include "platform/ui/Canvas.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform::ui {

void Canvas::OnCreate() {
    if (GetComponent<RectTransform>() == nullptr) {
        sceneObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnActivate() {
    engine().System<UISystem>().AddCanvas(*this);
}

void Canvas::OnDeactivate() {
    if (UISystem* ui = engine().FindSystem<UISystem>()) {
        ui->RemoveCanvas(*this);
    }
}

glm::vec2 Canvas::Size() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt != nullptr ? rt->rootSize_ : glm::vec2(0.0f);
}

void Canvas::SetSize(glm::vec2 size) {
    RectTransform* root = GetComponent<RectTransform>();
    if (root == nullptr || root->rootSize_ == size) {
        return;
    }
    // Anchored positions depend only on the parents' sizes: read them all first.
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    for (RectTransform* rt : sceneObject().GetComponentsInChildren<RectTransform>(true)) {
        if (rt != root) {
            kept.emplace_back(rt, rt->AnchoredPosition());
        }
    }
    root->rootSize_ = size;
    // Moving an anchor point does not move the stored local position. If a centred root widens
    // from 1000 to 1200, a right-anchored child's reference goes from 500 to 600, so its local x
    // must grow by 100.
    for (auto& [rt, position] : kept) {
        rt->SetAnchoredPosition(position);
    }
}

}  // namespace platform::ui
