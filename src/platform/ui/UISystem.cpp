/*
 * Keeps the registered canvases and flattens their object trees into lists of placed rectangles,
 * which serve drawing, hit testing and element queries. Collect fills scratch_ in drawing order;
 * DrawInto reads it forwards and Raycast backwards, so what is drawn last is hit first. Every walk
 * overwrites scratch_, so nothing called while it is being read may start another. OnBeginFrame
 * updates the canvas sizes, then handles press and release, then eases the press scales that the
 * next walk applies to buttons and their overlays.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

// Press feedback moves this much of the way each second; quick but visible.
constexpr float FEEDBACK_SPEED = 18.0f;

// Climbs to the nearest button, so a hit on a label inside a button presses that button. The climb
// ends at the first canvas, after checking the canvas object itself, so a nested canvas never
// presses a button outside it.
Button* ButtonOf(const SceneObject* object) {
    for (const SceneObject* o = object; o != nullptr; o = o->Parent()) {
        if (Button* b = o->GetComponent<Button>()) {
            return b;
        }
        if (o->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(&engine) {
    // The callback captures this, so the destructor has to remove it by the id kept here.
    overlayId_ =
        engine.System<GraphicsSystem>().AddOverlay([this](RenderList& list) { DrawInto(list); });
}

UISystem::~UISystem() {
    if (GraphicsSystem* g = engine_->FindSystem<GraphicsSystem>()) {
        g->RemoveOverlay(overlayId_);
    }
}

void UISystem::AddCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) {
        canvases_.push_back(ref);
    }
    glm::vec2 size = CanvasSize();
    // Sized at once, so the canvas need not wait for the next OnBeginFrame to have its layout
    // size.
    if (size.x > 0.0f) {
        canvas.SetSize(size);
    }
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UISystem::UseAtlas(const std::shared_ptr<const SpriteAtlas>& atlas) {
    // The lambda's copy of the shared pointer is what keeps the atlas alive, until another lookup
    // replaces this one.
    SetSpriteLookup([atlas](std::string_view name) -> std::optional<UISprite> {
        std::optional<SpriteAtlas::Sprite> s = atlas->Find(name);
        if (!s) {
            return std::nullopt;
        }
        return UISprite{s->texture, s->uv, s->size};
    });
}

std::optional<UISprite> UISystem::FindSprite(std::string_view name) const {
    std::optional<UISprite> found = sprites_ ? sprites_(name) : std::nullopt;
    // insert reports true only for a new name, so a picture asked for each frame is logged once.
    // Without a lookup nothing is logged or remembered.
    if (!found && sprites_ && missing_.insert(std::string(name)).second) {
        Log::Warning("No UI picture named " + std::string(name));
    }
    return found;
}

const TextMetrics* UISystem::Metrics() const {
    if (!metricsRead_) {
        // Set before the load, so a font that cannot be read is tried once and not on every call.
        metricsRead_ = true;
        metrics_ = TextMetrics::Load(FontAtlas::DefaultFontPath());
    }
    return metrics_ ? &*metrics_ : nullptr;
}

glm::vec2 UISystem::CanvasSize() const {
    glm::ivec2 screen = engine_->ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) {
        // Without a window size the canvas is 1080 by 1920, which keeps the divisions by its size
        // valid.
        return {CANVAS_WIDTH, CANVAS_WIDTH * 16.0f / 9.0f};
    }
    float aspect = static_cast<float>(screen.y) / static_cast<float>(screen.x);
    // Match the width on phone shapes (9:16 and taller); on anything wider match the height
    // instead, so the panels keep their size and spread out rather than growing over the field.
    if (aspect >= CANVAS_HEIGHT / CANVAS_WIDTH) {
        // A 1080x2400 screen has aspect 2.22, above 1.78, and gives 1080 by 2400 units.
        return {CANVAS_WIDTH, CANVAS_WIDTH * aspect};
    }
    // A 1920x1080 screen has aspect 0.5625 and gives about 3413 by 1920 units.
    return {CANVAS_HEIGHT / aspect, CANVAS_HEIGHT};
}

glm::vec4 UISystem::SafeArea() const {
    glm::vec2 screen = engine_->ScreenSize();
    float top = std::clamp(safeTop_, 0.0f, screen.y);
    // Only the height shrinks, because y counts up from the bottom: 100 pixels off a 2400 pixel
    // screen leave y at 0 and the height at 2300.
    return {0.0f, 0.0f, screen.x, screen.y - top};
}

float UISystem::PixelsToCanvas(float pixels) const {
    glm::vec2 screen = engine_->ScreenSize();
    return screen.y > 0.0f ? pixels * CanvasSize().y / screen.y : pixels;
}

float UISystem::DrawnPixels(const SceneObject& element) const {
    const auto* rect = element.GetComponent<RectTransform>();
    const float unitsPerPoint = PixelsToCanvas(1.0f);
    if (rect == nullptr || !(unitsPerPoint > 0.0f)) {
        return 0.0f;
    }
    const glm::vec2 size = rect->Size();
    const glm::vec3 scale = element.transform().LossyScale();
    const float grown = std::max({1.0f, scale.x, scale.y});
    // In a 540x960 window one point is 2 units, so a 200x100 element at scale 1 covers 100 points,
    // or 200 pixels at 2 pixels per point.
    return std::max(size.x, size.y) * grown / unitsPerPoint * engine_->PixelsPerPoint();
}

glm::vec2 UISystem::ScreenToCanvas(glm::vec2 screenPixels) const {
    glm::vec2 screen = engine_->ScreenSize();
    glm::vec2 canvas = CanvasSize();
    float k = screen.x > 0.0f ? canvas.x / screen.x : 1.0f;
    // Moves the origin from the top-left corner to the centre and turns y up. In a 540x960 window
    // k is 2, so the point (270, 0) becomes (0, 960), the middle of the top edge.
    return {screenPixels.x * k - canvas.x * 0.5f, canvas.y * 0.5f - screenPixels.y * k};
}

glm::vec2 UISystem::CanvasToScreen(glm::vec2 c) const {
    glm::vec2 screen = engine_->ScreenSize();
    glm::vec2 canvas = CanvasSize();
    float k = canvas.x > 0.0f ? screen.x / canvas.x : 1.0f;
    return {(c.x + canvas.x * 0.5f) * k, (canvas.y * 0.5f - c.y) * k};
}

void UISystem::UpdateCanvasSizes() {
    // Dead references go first, since the loop below dereferences each one without a test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    glm::vec2 size = CanvasSize();
    for (const Ref<Canvas>& c : canvases_) {
        c->SetSize(size);
    }
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_) {
        if (c && c->IsActiveAndEnabled()) {
            out.push_back(c.Get());
        }
    }
    // A stable sort keeps canvases of equal sortingOrder in the order they were added, so the
    // later one draws on top.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::CollectFrom(const SceneObject& object, const glm::mat4& parent, bool parentActive,
                           std::vector<Placed>& out, bool includeInactive) const {
    bool active = parentActive && object.ActiveSelf();
    if (!active && !includeInactive) {
        return;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    glm::mat4 m = parent * object.transform().LocalMatrix();
    if (rect != nullptr) {
        // Elements other than buttons take presses exactly where they are drawn.
        glm::mat4 hit = m;
        if (const Button* b = object.GetComponent<Button>()) {
            if (b->feedback_ != 1.0f) {
                // Applied after the local matrix, so the button shrinks about its pivot. The
                // children are walked with this matrix too and shrink along.
                m = glm::scale(m, glm::vec3(b->feedback_, b->feedback_, 1.0f));
            }
            const Transform& t = object.transform();
            glm::vec3 own = t.LocalScale();
            // Rebuilt from the parent without the press scale and with the button's own scale held
            // at 1 or more: a button at 0.3 answers over its full size, one at 1.2 over the larger
            // one. A parent's scale still counts.
            hit = parent * glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                  glm::mat4_cast(t.LocalRotation()) *
                  glm::scale(glm::mat4(1.0f), glm::max(own, glm::vec3(1.0f)));
        }
        // Added before its children, so they draw above it and are hit before it. An object
        // without a RectTransform gets no entry but still passes its matrix down.
        out.push_back({&object, rect, m, active, hit});
    }
    CollectChildren(object, m, active, out, includeInactive);
}

void UISystem::CollectChildren(const SceneObject& object, const glm::mat4& m, bool active,
                               std::vector<Placed>& out, bool includeInactive) const {
    // A button's overlays are its siblings: they show only with it and shrink with it.
    const size_t count = object.ChildCount();
    for (size_t i = 0; i < count; ++i) {
        const SceneObject& child = object.Child(i);
        const Button* owner = nullptr;
        // The first sibling button that lists this child as an overlay owns it.
        for (size_t j = 0; j < count && owner == nullptr; ++j) {
            const Button* b = object.Child(j).GetComponent<Button>();
            if (b == nullptr) {
                continue;
            }
            for (const Ref<SceneObject>& f : b->overlays) {
                if (f.Get() == &child) {
                    owner = b;
                    break;
                }
            }
        }
        if (owner == nullptr) {
            CollectFrom(child, m, active, out, includeInactive);
            continue;
        }
        glm::mat4 base = m;
        if (owner->feedback_ != 1.0f) {
            glm::vec3 at = owner->transform().LocalPosition();
            // Scales about the button's position rather than the parent's origin: with the button
            // at x 100 and feedback 0.9, an overlay at x 150 moves to 145.
            base =
                m * glm::translate(glm::mat4(1.0f), at) *
                glm::scale(glm::mat4(1.0f), glm::vec3(owner->feedback_, owner->feedback_, 1.0f)) *
                glm::translate(glm::mat4(1.0f), -at);
        }
        CollectFrom(child, base, active && owner->sceneObject().ActiveSelf(), out, includeInactive);
    }
}

void UISystem::Collect(std::vector<Placed>& out, bool includeInactive) const {
    out.clear();
    // Inactive or disabled canvases are left out even with includeInactive, which only adds
    // inactive objects below a shown canvas.
    for (Canvas* c : SortedCanvases()) {
        // A canvas root stands at the canvas centre whatever its transform says.
        const SceneObject& root = c->sceneObject();
        glm::mat4 origin(1.0f);
        const RectTransform* rect = root.GetComponent<RectTransform>();
        if (rect != nullptr) {
            out.push_back({&root, rect, origin, true, origin});
        }
        CollectChildren(root, origin, true, out, includeInactive);
    }
}

ScreenPlacement UISystem::PlacementOf(const Placed& p) const {
    glm::vec4 r = p.rect->Rect();
    glm::vec2 size(r.z, r.w);
    glm::vec2 pivot = p.rect->pivot;
    // The translation column is where the pivot lands on the canvas, and the first two columns are
    // the element's axes, whose lengths give the scale.
    glm::vec3 origin = glm::vec3(p.matrix[3]);
    glm::vec2 ax(p.matrix[0]);
    glm::vec2 ay(p.matrix[1]);
    ScreenPlacement out;
    out.scale = {glm::length(ax), glm::length(ay)};
    out.rotation = std::atan2(ax.y, ax.x);
    glm::vec2 canvas = CanvasSize();
    glm::vec2 pivotScreen(origin.x + canvas.x * 0.5f, canvas.y * 0.5f - origin.y);
    glm::vec2 shown = size * out.scale;
    out.pivot = {pivot.x, 1.0f - pivot.y};
    // The rectangle before rotation, top-left origin. A 200x100 element with a central pivot in
    // the middle of a 1080x1920 canvas gives (440, 910, 200, 100).
    out.rect = {pivotScreen.x - out.pivot.x * shown.x, pivotScreen.y - out.pivot.y * shown.y,
                shown.x, shown.y};
    return out;
}

void UISystem::DrawInto(RenderList& list) {
    if (canvases_.empty()) {
        return;
    }
    list.canvasSize = CanvasSize();
    Collect(scratch_, false);
    for (const Placed& p : scratch_) {
        ScreenPlacement placement = PlacementOf(p);
        if (placement.scale.x <= 0.0001f || placement.scale.y <= 0.0001f) {
            continue;
        }
        for (Graphic* g : p.object->GetComponents<Graphic>()) {
            if (g->Enabled()) {
                g->Draw(list, placement, *this);
            }
        }
    }
    if (safeTop_ > 0.0f) {
        // The simulated notch: what a phone's status bar would cover.
        float h = PixelsToCanvas(std::min(safeTop_, static_cast<float>(engine_->ScreenSize().y)));
        list.AddScreenQuad({0.0f, 0.0f, list.canvasSize.x, h}, {0.0f, 0.0f, 0.0f, 1.0f});
    }
}

Graphic* UISystem::Raycast(glm::vec2 screenPixels) const {
    glm::vec2 c = ScreenToCanvas(screenPixels);
    Collect(scratch_, false);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        for (Graphic* g : it->object->GetComponents<Graphic>()) {
            if (!g->Enabled() || !g->raycastTarget) {
                continue;
            }
            // A matrix flattened to almost no area has no usable inverse, so such an element takes
            // no hits.
            float det = glm::determinant(glm::mat2(it->hitMatrix));
            if (std::abs(det) < 1e-8f) {
                continue;
            }
            // Taking the point into the element's own space lets a plain rectangle test work for
            // rotated and scaled elements. Points on the edges count as inside.
            glm::vec4 local = glm::inverse(it->hitMatrix) * glm::vec4(c, 0.0f, 1.0f);
            glm::vec4 r = it->rect->Rect();
            if (local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w) {
                return g;
            }
        }
    }
    return nullptr;
}

void UISystem::HandlePointer(Engine& engine) {
    const Input& in = engine.input();
    if (in.GetPointerDown()) {
        Graphic* hit = Raycast(in.PointerPosition());
        // Any graphic that takes the hit captures the pointer, even with no button above it or one
        // that is not interactable.
        captured_ = hit != nullptr;
        Button* b = hit != nullptr ? ButtonOf(&hit->sceneObject()) : nullptr;
        pressed_ = (b != nullptr && b->interactable && b->IsActiveAndEnabled()) ? Ref<Button>(b)
                                                                                : Ref<Button>();
    }
    // Not an else branch, so a press and release that arrive in the same frame still make a click.
    if (in.GetPointerUp()) {
        // Copied and cleared before Invoke, so a handler that throws leaves no press behind.
        Ref<Button> pressed = pressed_;
        pressed_ = nullptr;
        captured_ = false;
        if (pressed && pressed->interactable && pressed->IsActiveAndEnabled()) {
            Graphic* hit = Raycast(in.PointerPosition());
            // The release must land on the button that was pressed; sliding off before letting go
            // cancels the click.
            if (hit != nullptr && ButtonOf(&hit->sceneObject()) == pressed.Get()) {
                try {
                    pressed->Invoke();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Button ") + pressed->sceneObject().Name() + ": " +
                               e.what());
                }
            }
        }
    }
}

void UISystem::OnBeginFrame(Engine& engine) {
    UpdateCanvasSizes();
    HandlePointer(engine);
    // Press feedback follows the pointer on real time, so it works while the game is paused.
    float dt = engine.time().unscaledDeltaTime();
    // Capped at 1 so a long frame lands on the target instead of overshooting: 1/60 s gives 0.3,
    // while 0.1 s would give 1.8.
    float k = std::min(1.0f, dt * FEEDBACK_SPEED);
    if (pressed_ && std::find(easing_.begin(), easing_.end(), pressed_) == easing_.end()) {
        easing_.push_back(pressed_);
    }
    // The predicate does the easing as well as deciding which buttons leave the list.
    std::erase_if(easing_, [&](const Ref<Button>& ref) {
        Button* b = ref.Get();
        if (b == nullptr) {
            return true;
        }
        // A button out of the shown tree keeps its scale until it is shown again.
        if (!b->sceneObject().ActiveInHierarchy() || b->IsDestroying() || !OnCanvas(*b)) {
            return false;
        }
        float target = (pressed_ && pressed_.Get() == b) ? b->pressedScale : 1.0f;
        b->feedback_ += (target - b->feedback_) * k;
        // Easing by a fraction only nears the target, so the last bit is snapped; the exact
        // comparisons with 1.0 depend on it.
        if (std::abs(b->feedback_ - target) < 0.002f) {
            b->feedback_ = target;
        }
        return b->feedback_ == 1.0f && pressed_.Get() != b;
    });
}

bool UISystem::OnCanvas(const Button& button) const {
    for (const SceneObject* o = &button.sceneObject(); o != nullptr; o = o->Parent()) {
        // The nearest canvas above decides, whether or not one further up is registered.
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            return std::any_of(canvases_.begin(), canvases_.end(),
                               [c](const Ref<Canvas>& r) { return r.Get() == c; });
        }
    }
    return false;
}

std::string UISystem::PathOf(const SceneObject& element) {
    // Gathered leaf first, then joined from the root down (prepending in place trips a false
    // -Wrestrict of g++ 12 at -O3).
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &element; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) {
            path += '/';
        }
        path += (*it)->Name();
    }
    return path;
}

SceneObject* UISystem::FindElement(std::string_view suffix) const {
    Collect(scratch_, false);
    for (const Placed& p : scratch_) {
        std::string path = PathOf(*p.object);
        // The character before the suffix must be a slash: "Play" matches "Menu/Play", but "lay"
        // does not.
        bool match = path == suffix ||
                     (path.size() > suffix.size() &&
                      path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                      path[path.size() - suffix.size() - 1] == '/');
        if (match) {
            return const_cast<SceneObject*>(p.object);
        }
    }
    return nullptr;
}

glm::vec2 UISystem::ScreenCentre(const SceneObject& element) const {
    Collect(scratch_, true);
    for (const Placed& p : scratch_) {
        if (p.object == &element) {
            ScreenPlacement s = PlacementOf(p);
            glm::vec2 canvas = CanvasSize();
            glm::vec2 centreCanvasTopLeft(s.rect.x + s.rect.z * 0.5f, s.rect.y + s.rect.w * 0.5f);
            glm::vec2 screen = engine_->ScreenSize();
            return centreCanvasTopLeft * (screen.x / canvas.x);
        }
    }
    // An element the walk does not reach, such as one under an inactive canvas, gives (0, 0).
    return glm::vec2(0.0f);
}

nlohmann::json UISystem::DumpTree() const {
    nlohmann::json out = nlohmann::json::array();
    Collect(scratch_, true);
    for (const Placed& p : scratch_) {
        ScreenPlacement s = PlacementOf(p);
        nlohmann::json e;
        e["path"] = PathOf(*p.object);
        e["active"] = p.active;
        e["rect"] = {s.rect.x, s.rect.y, s.rect.z, s.rect.w};
        if (const Text* t = p.object->GetComponent<Text>()) {
            e["text"] = t->text;
            // As drawn, in the rectangle's units: what a layout check compares with it.
            float width = s.scale.x > 0.0f ? s.rect.z / s.scale.x : 0.0f;
            // The text is measured in the unscaled width and the result scaled back: a rectangle
            // drawn 100 wide at scale 0.5 is measured as 200.
            e["textWidth"] = t->ShownWidth(*this, width) * s.scale.x;
        }
        if (const Button* b = p.object->GetComponent<Button>()) {
            e["interactable"] = b->interactable;
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace platform::ui
