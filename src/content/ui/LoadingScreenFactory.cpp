#include "content/ui/LoadingScreenFactory.h"

#include <string>

#include <glm/common.hpp>

#include "battle/LoadingManager.h"
#include "content/ui/UiKit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::ui {
namespace {

using platform::SceneObject;
using platform::ui::RectTransform;

constexpr glm::vec4 SKY_TOP = LOADING_SKY_TOP;
constexpr glm::vec4 SKY_BOTTOM{0.42f, 0.18f, 0.62f, 1.0f};
constexpr float COIN_REST = 0.35f;
constexpr float COIN_TURN = 0.2f;
// Each band covers 1/32 of the height and costs one scene object; a higher count gives finer
// colour steps.
constexpr int SKY_BANDS = 32;

// A vertical gradient from bands that each span a slice of the screen.
void BuildSky(SceneObject& canvas) {
    SceneObject& sky = Fill(canvas, "background");
    Panel(sky, SKY_BOTTOM, 0.0f);
    for (int i = 0; i < SKY_BANDS; ++i) {
        float from = static_cast<float>(i) / SKY_BANDS;
        float to = static_cast<float>(i + 1) / SKY_BANDS;
        SceneObject& band = sky.CreateChild("band" + std::to_string(i));
        RectTransform& rt = band.AddComponent<RectTransform>();
        rt.anchorMin = {0.0f, from};
        rt.anchorMax = {1.0f, to};
        // A pixel of overlap so no seam shows between bands.
        rt.sizeDelta = {0.0f, 2.0f};
        rt.SetAnchoredPosition({0.0f, 0.0f});
        float k = (static_cast<float>(i) + 0.5f) / SKY_BANDS;
        Decor(band, glm::mix(SKY_BOTTOM, SKY_TOP, k), 0.0f);
    }
    // Soft light spots behind the title and the coin.
    SceneObject& glow = Element(sky, "glow", CENTRE, {0, 330}, {980, 980});
    Decor(glow, {1.0f, 1.0f, 1.0f, 0.07f}, 490);
    SceneObject& inner = Element(glow, "core", CENTRE, {0, 0}, {640, 640});
    Decor(inner, {1.0f, 1.0f, 1.0f, 0.07f}, 320);
}

void BuildTitle(SceneObject& canvas) {
    SceneObject& title = Element(canvas, "title", CENTRE, {0, 430}, {1000, 360});
    auto& merge = Label(title, "merge", "MERGE", TOP, {0, -20}, {1000, 170}, 170,
                        platform::TextAlign::Center, Palette::WHITE);
    merge.outlineWidth = 0.2f;
    auto& arena = Label(title, "arena", "ARENA", BOTTOM, {0, 20}, {1000, 170}, 170,
                        platform::TextAlign::Center, Palette::GOLD);
    arena.outlineWidth = 0.2f;
    // Scaling the parent makes both words pulse as one, and Yoyo plays the way back instead of
    // jumping to the start.
    platform::Tweens::Scale(title.transform(), 1.04f, 0.9f)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetEase(platform::Ease::InOutQuad)
        .SetUpdate(true);
}

// A gold coin drawn from discs that turns about its upright axis.
void BuildCoin(SceneObject& canvas) {
    SceneObject& holder = Element(canvas, "spinner", CENTRE, {0, -40}, {220, 220});
    SceneObject& coin = Element(holder, "coin", CENTRE, {0, 0}, {220, 220});
    Decor(coin, Palette::INK, 110);
    SceneObject& rim = Fill(coin, "rim", {10, 10, 10, 10});
    Decor(rim, {0.86f, 0.56f, 0.08f, 1.0f}, 100);
    SceneObject& face = Fill(coin, "face", {28, 28, 28, 28});
    Decor(face, Palette::GOLD, 82);
    SceneObject& shine = Element(face, "shine", {0.35f, 0.7f}, {0, 0}, {48, 48});
    Decor(shine, {1.0f, 1.0f, 1.0f, 0.55f}, 24);
    // An embossed slot: shapes turn with the coin where a label would not.
    SceneObject& mark = Element(face, "mark", CENTRE, {0, 0}, {44, 104});
    Decor(mark, {0.86f, 0.56f, 0.08f, 1.0f}, 20);
    SceneObject& markLight = Element(mark, "light", CENTRE, {-5, 5}, {18, 80});
    Decor(markLight, {1.0f, 0.93f, 0.55f, 1.0f}, 9);
    // A quick turn that lands face-on and rests there: the short loading shows a coin, not
    // its edge.
    platform::Sequence turn = platform::Tweens::NewSequence();
    turn.AppendInterval(COIN_REST);
    turn.Append(platform::Tweens::Scale(coin.transform(), glm::vec3(0.08f, 1.0f, 1.0f), COIN_TURN)
                    .SetEase(platform::Ease::InQuad));
    turn.Append(platform::Tweens::Scale(coin.transform(), glm::vec3(1.0f), COIN_TURN)
                    .SetEase(platform::Ease::OutQuad));
    turn.SetLoops(-1, platform::LoopType::Restart).SetUpdate(true);
    platform::Tweens::LocalMoveY(holder.transform(), 24.0f, 0.9f)
        .SetRelative()
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetEase(platform::Ease::InOutQuad)
        .SetUpdate(true);
}

// A strip inside the bar that keeps its left edge `inset` from the bar's and grows with the
// bar's width (the bar's pivot is its left edge, so nothing needs laying out again).
SceneObject& GrowsRight(SceneObject& bar, const std::string& name, float inset, float y,
                        float height) {
    SceneObject& o = bar.CreateChild(name);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {0.0f, 0.5f};
    rt.anchorMax = {1.0f, 0.5f};
    rt.pivot = {0.0f, 0.5f};
    // With anchors stretched across the bar, this is added to the bar's width: at 820 and an inset
    // of 6 the strip is 808 wide, leaving 6 free at either end.
    rt.sizeDelta = {-2.0f * inset, height};
    rt.SetAnchoredPosition({inset, y});
    return o;
}

void BuildBar(SceneObject& canvas) {
    constexpr glm::vec2 FRAME{820.0f, 76.0f};
    // The rim stays whole while the frame opens inside it.
    SceneObject& rim = Element(canvas, "barRim", CENTRE, {0, -380}, FRAME + glm::vec2(28, 28));
    Decor(rim, Palette::INK, 52);

    SceneObject& frame = Element(canvas, "frame", CENTRE, {0, -380}, FRAME);
    Decor(frame, {0.05f, 0.07f, 0.18f, 1.0f}, 38);
    LoadingManager& loading = frame.AddComponent<LoadingManager>();

    SceneObject& bar = Element(frame, "bar", LEFT, {0, 0}, {0, FRAME.y}, {0.0f, 0.5f});
    Decor(GrowsRight(bar, "fill", 6, 0, FRAME.y - 12), Palette::GREEN, 32);
    Decor(GrowsRight(bar, "shade", 6, -14, 36), {0.22f, 0.60f, 0.14f, 1.0f}, 18);
    Decor(GrowsRight(bar, "shine", 22, 16, 16), {1.0f, 1.0f, 1.0f, 0.45f}, 8);
    loading.bar = platform::Ref<RectTransform>(bar.GetComponent<RectTransform>());

    Label(canvas, "loadingText", "LOADING...", CENTRE, {0, -290}, {600, 70}, 56);
}

}  // namespace

SceneObject& BuildLoadingScreen(platform::Scene& scene) {
    SceneObject& canvas = CanvasRoot(scene, "LoadingUI");
    BuildSky(canvas);
    BuildTitle(canvas);
    BuildCoin(canvas);
    BuildBar(canvas);
    return canvas;
}

}  // namespace content::ui
