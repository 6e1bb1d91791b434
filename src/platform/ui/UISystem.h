#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISprite.h"

namespace platform {
class Engine;
class SpriteAtlas;
class RenderList;
class SceneObject;
}  // namespace platform

namespace platform::ui {

class Button;
class Canvas;
class RectTransform;

// Lays out the active canvases, routes the pointer to buttons and draws the UI over the
// world each frame. Canvas units are 1080 wide, y up, origin at the canvas centre.
class UISystem : public EngineSystem {
public:
    static constexpr float CANVAS_WIDTH = 1080.0f;
    static constexpr float CANVAS_HEIGHT = 1920.0f;

    explicit UISystem(Engine& engine);
    ~UISystem() override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // --- Pictures ------------------------------------------------------------------------
    using SpriteLookup = std::function<std::optional<UISprite>(std::string_view)>;
    void SetSpriteLookup(SpriteLookup lookup) { sprites_ = std::move(lookup); }
    // Looks pictures up in an uploaded atlas, which the system keeps alive.
    void UseAtlas(const std::shared_ptr<const SpriteAtlas>& atlas);
    std::optional<UISprite> FindSprite(std::string_view name) const;
    // Widths of the font the renderer draws labels in (read once, on first use), so labels
    // fit their rectangles headless too; nullptr when the font cannot be read.
    const TextMetrics* Metrics() const;

    // --- Screen --------------------------------------------------------------------------
    glm::vec2 CanvasSize() const;
    // A notch or status bar of this many window pixels at the top (desktop simulation).
    void SetSafeAreaTop(float pixels) { safeTop_ = pixels; }
    // The usable part of the screen in pixels: x, y of its lower-left corner (y up from the
    // bottom), width, height.
    glm::vec4 SafeArea() const;
    // A length in window pixels as canvas units (the canvas keeps the window's shape).
    float PixelsToCanvas(float pixels) const;
    // The larger side of an element's rectangle in drawn pixels, scaled up with its parents
    // but not down while it grows in (a popup's opening tween); 0 for an element without a
    // RectTransform. What a picture for it needs to hold.
    float DrawnPixels(const SceneObject& element) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;  // canvas world, y up
    glm::vec2 CanvasToScreen(glm::vec2 canvasWorld) const;

    // --- Pointer -------------------------------------------------------------------------
    // The topmost element that takes hits under a window point, or nullptr.
    Graphic* Raycast(glm::vec2 screenPixels) const;
    bool IsPointerOverUI(glm::vec2 screenPixels) const { return Raycast(screenPixels) != nullptr; }
    // True from a press that began on the UI until its release.
    bool PointerCaptured() const { return captured_; }

    // --- Tools ---------------------------------------------------------------------------
    // The element tree: path, active in hierarchy, rectangle (canvas units, top-left origin,
    // y down), text and whether a button is interactable.
    nlohmann::json DumpTree() const;
    // The first active element whose path ends with `suffix` (whole names), or nullptr.
    SceneObject* FindElement(std::string_view suffix) const;
    // Centre of an element in window pixels.
    glm::vec2 ScreenCentre(const SceneObject& element) const;
    static std::string PathOf(const SceneObject& element);

    // Appends this frame's UI to a frame description (the graphics system calls it).
    void DrawInto(RenderList& list);

    void OnBeginFrame(Engine& engine) override;

private:
    struct Placed {
        const SceneObject* object;
        const RectTransform* rect;
        glm::mat4 matrix;
        bool active;
        // Where it takes presses: a button growing in (or pressed) answers over its full
        // rectangle, so a tap on it as it appears is not lost.
        glm::mat4 hitMatrix;
    };

    void UpdateCanvasSizes();
    std::vector<Canvas*> SortedCanvases() const;
    // Every element under the active canvases in drawing order with its canvas matrix.
    void Collect(std::vector<Placed>& out, bool includeInactive) const;
    void CollectFrom(const SceneObject& object, const glm::mat4& parent, bool parentActive,
                     std::vector<Placed>& out, bool includeInactive) const;
    void CollectChildren(const SceneObject& object, const glm::mat4& matrix, bool active,
                         std::vector<Placed>& out, bool includeInactive) const;
    ScreenPlacement PlacementOf(const Placed& p) const;
    void HandlePointer(Engine& engine);
    // The button sits under one of the registered canvases.
    bool OnCanvas(const Button& button) const;

    Engine* engine_;
    std::vector<Ref<Canvas>> canvases_;
    SpriteLookup sprites_;
    float safeTop_ = 0.0f;
    int overlayId_ = 0;
    Ref<Button> pressed_;
    // Buttons whose press feedback is away from rest, or the pressed one: the only ones the
    // feedback step has to move (a HUD holds dozens, at rest nearly always).
    std::vector<Ref<Button>> easing_;
    bool captured_ = false;
    mutable std::vector<Placed> scratch_;
    mutable std::set<std::string, std::less<>> missing_;
    mutable std::optional<TextMetrics> metrics_;
    mutable bool metricsRead_ = false;
};

}  // namespace platform::ui
