/*
 * Builds the end-of-level popup and stores the parts that change at run time as Refs in the
 * EndGamePopup component. Children draw in creation order, so the backdrop comes first, then the
 * banners, the figure and the framed panel with the rewards. Coin, video and banner pictures come
 * from the atlas when it has them and are otherwise assembled from plain rounded shapes, so the
 * popup stays complete without the art. The multiplier bar takes its segments from the component's
 * own arrXReward, which must therefore hold its values before the bar is built.
 */
#include "content/ui/EndGamePopupFactory.h"

#include <array>
#include <string>

#include "content/ui/UiKit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/EndGamePopup.h"

namespace content::ui {
namespace {

using platform::SceneObject;
using platform::ui::Image;
using platform::ui::Text;

// The bar is laid out in the popup's units (the arrow's range) and drawn larger.
constexpr float BAR_LENGTH = static_cast<float>(EndGamePopup::BAR_LENGTH);
constexpr float BAR_SCALE = 1.66f;
constexpr glm::vec4 WIN_BG{0.20f, 0.09f, 0.05f, 0.94f};
constexpr glm::vec4 LOSE_BG{0.05f, 0.08f, 0.15f, 0.94f};
constexpr glm::vec4 GOLD_DARK{0.80f, 0.45f, 0.05f, 1.0f};
// The colours mirror around the middle, so a five-part bar looks the same from both ends. Longer
// bars start again from the first colour.
constexpr std::array<glm::vec4, 5> SEGMENT_COLOURS{
    glm::vec4{0.30f, 0.62f, 0.95f, 1.0f}, glm::vec4{0.35f, 0.80f, 0.22f, 1.0f},
    glm::vec4{1.00f, 0.72f, 0.10f, 1.0f}, glm::vec4{0.35f, 0.80f, 0.22f, 1.0f},
    glm::vec4{0.30f, 0.62f, 0.95f, 1.0f}};

// "prefix" and a number, appended: g++ 12 warns falsely on "text" + string at -O3.
std::string Numbered(const char* prefix, int number) {
    std::string out = prefix;
    out += std::to_string(number);
    return out;
}

// Returns false both when the engine has no UI system and when the system does not know the
// sprite, so callers take their drawn version in either case.
bool HasSprite(const SceneObject& any, const std::string& name) {
    platform::ui::UISystem* ui = any.engine().FindSystem<platform::ui::UISystem>();
    return ui != nullptr && ui->FindSprite(name).has_value();
}

// The atlas picture when it is there, else a drawn stand-in of the same size.
template <class Fallback>
void IconOr(SceneObject& parent, const std::string& name, const std::string& sprite,
            glm::vec2 position, glm::vec2 size, Fallback fallback) {
    if (HasSprite(parent, sprite)) {
        Icon(parent, name, sprite, CENTRE, position, size);
        return;
    }
    SceneObject& o = Element(parent, name, CENTRE, position, size);
    fallback(o, size);
}

// All measures scale with the size. The face is inset by 0.09 of it and has a radius of 0.41,
// which together make the outer radius of 0.5, so both shapes stay round: at size 108 the radii
// are 54 and 44.28.
void Coin(SceneObject& parent, const std::string& name, glm::vec2 position, float size) {
    IconOr(parent, name, "coin", position, {size, size}, [](SceneObject& o, glm::vec2 s) {
        Decor(o, GOLD_DARK, s.x * 0.5f);
        SceneObject& face = Fill(o, "face", glm::vec4(s.x * 0.09f));
        Decor(face, Palette::GOLD, s.x * 0.41f);
        SceneObject& mark = Element(face, "mark", CENTRE, {0, 0}, {s.x * 0.16f, s.x * 0.46f});
        Decor(mark, {1.0f, 0.95f, 0.6f, 1.0f}, s.x * 0.08f);
    });
}

// The size is the width; the height is 0.72 of it, so 104 gives an icon of 104 by 74.88.
void VideoIcon(SceneObject& parent, glm::vec2 position, float size) {
    IconOr(parent, "videoIcon", "video", position, {size, size * 0.72f},
           [](SceneObject& o, glm::vec2 s) {
               Decor(o, Palette::WHITE, s.y * 0.22f);
               SceneObject& lens = Element(o, "screen", CENTRE, {0, 0}, s * 0.62f);
               Decor(lens, Palette::RED, s.y * 0.14f);
               Label(o, "play", ">", CENTRE, {2, 2}, s, s.y * 0.62f);
           });
}

// A ribbon with the result in big letters, over a glow for a win.
SceneObject& Banner(SceneObject& popup, const std::string& name, const std::string& caption,
                    const std::string& sprite, glm::vec4 ribbon, glm::vec4 letters) {
    SceneObject& banner = Element(popup, name, {0.5f, 1.0f}, {0, -300}, {940, 230});
    // One check decides both the ribbon's construction and the caption colour further down, so the
    // two cannot disagree.
    bool picture = HasSprite(popup, sprite);
    if (picture) {
        Icon(banner, "ribbon", sprite, CENTRE, {0, 0}, {940, 280});
    } else {
        // The tails use the ribbon's colour at 62 percent brightness, which makes them look folded
        // behind it. The alpha is set to 1 rather than scaled.
        glm::vec4 shade{ribbon.r * 0.62f, ribbon.g * 0.62f, ribbon.b * 0.62f, 1.0f};
        for (float side : {-1.0f, 1.0f}) {
            // Each 200-wide tail reaches from 290 to 490 off the centre and the ribbon ends at
            // 420, so 70 of it shows. The tails must be created before the ribbon to lie under it.
            SceneObject& tail = Element(banner, side < 0 ? "tailLeft" : "tailRight", CENTRE,
                                        {side * 390, -34}, {200, 130});
            Decor(tail, Palette::INK, 22);
            SceneObject& tailFace = Fill(tail, "face", {7, 7, 7, 7});
            Decor(tailFace, shade, 16);
        }
        SceneObject& rim = Element(banner, "ribbon", CENTRE, {0, 0}, {840, 170});
        Decor(rim, Palette::INK, 40);
        SceneObject& face = Fill(rim, "face", {9, 9, 9, 9});
        Decor(face, ribbon, 32);
        SceneObject& shine =
            Element(face, "shine", {0.5f, 1.0f}, {0, -10}, {780, 40}, {0.5f, 1.0f});
        Decor(shine, {1, 1, 1, 0.25f}, 20);
    }
    // The caption is created after either kind of ribbon, so it draws on top.
    Text& text = Label(banner, "caption", caption, CENTRE, {0, 4}, {820, 170}, 118);
    // The pictures are bright ribbons: white letters read best on them.
    text.color = picture ? Palette::WHITE : letters;
    text.outlineWidth = 0.2f;
    return banner;
}

// Soft rings of light behind the figure after a win.
SceneObject& Glow(SceneObject& banner, glm::vec2 centre) {
    // Takes the first listed picture that the atlas has and returns at once; the rings below are
    // built only if none is found.
    for (const char* sprite : {"sunburst"}) {
        if (!HasSprite(banner, sprite)) {
            continue;
        }
        Image& rays = Icon(banner, "rays", sprite, CENTRE, centre, {1300, 1300});
        rays.color = {1, 0.85f, 0.4f, 0.55f};
        return rays.sceneObject();
    }
    // This small holder draws nothing itself. It groups the rings so that the caller can reorder
    // them as a single object.
    SceneObject& glow = Element(banner, "glow", CENTRE, centre, {10, 10});
    for (int i = 0; i < 5; ++i) {
        // The sizes run 880, 740, 600, 460 and 320 while the alpha rises from 0.07 to 0.19.
        // Smaller rings lie over larger ones, so the light builds up towards the centre.
        float size = 880.0f - 140.0f * static_cast<float>(i);
        SceneObject& ring = Element(glow, Numbered("ring", i), CENTRE, {0, 0}, {size, size});
        Decor(ring, {1.0f, 0.78f, 0.25f, 0.07f + 0.03f * static_cast<float>(i)}, size * 0.5f);
    }
    return glow;
}

// Builds one segment for each entry of arrXReward, left to right, and the arrow above them.
// Everything inside the bar is placed in unscaled units; the scale on the bar enlarges the
// segments, labels and arrow together, so arrow positions need no conversion.
void MultiplierBar(SceneObject& main, EndGamePopup& popup) {
    SceneObject& bar = Element(main, "multiplierBar", CENTRE, {0, 64}, {BAR_LENGTH, 64});
    bar.transform().SetLocalScale(glm::vec3(BAR_SCALE, BAR_SCALE, 1.0f));
    SceneObject& rim = Fill(bar, "rim", {-5, -5, -5, -5});
    Decor(rim, Palette::INK, 20);
    float width = BAR_LENGTH / static_cast<float>(popup.arrXReward.size());
    for (size_t i = 0; i < popup.arrXReward.size(); ++i) {
        // Gives the middle of segment i, measured from the bar's centre. With five entries the
        // third one, i = 2, comes out at -L/2 + L/5 * 2.5 = 0.
        float x = -BAR_LENGTH * 0.5f + width * (static_cast<float>(i) + 0.5f);
        // Each segment is 3 narrower than its share of the bar, so the dark rim behind shows
        // through as a divider.
        SceneObject& segment =
            Element(bar, Numbered("segment", static_cast<int>(i)), CENTRE, {x, 0}, {width - 3, 56});
        Decor(segment, SEGMENT_COLOURS[i % SEGMENT_COLOURS.size()], 14);
        SceneObject& shine =
            Element(segment, "shine", {0.5f, 1.0f}, {0, -4}, {width - 14, 14}, {0.5f, 1.0f});
        Decor(shine, {1, 1, 1, 0.3f}, 7);
        Label(segment, "label", Numbered("x", popup.arrXReward[i]), CENTRE, {0, 1}, {width, 56},
              40);
    }
    // The arrow's pivot is its tip, on the bar's top edge; x = bar position - BAR_LENGTH / 2.
    SceneObject& arrow = Element(bar, "spinArrow", CENTRE, {0, 22}, {44, 60}, {0.5f, 0.0f});
    {
        SceneObject& needle =
            Element(arrow, "needle", {0.5f, 0.0f}, {0, 0}, {16, 52}, {0.5f, 0.0f});
        Decor(needle, Palette::INK, 8);
        SceneObject& needleFace = Fill(needle, "face", {4, 4, 4, 4});
        Decor(needleFace, Palette::WHITE, 4);
        SceneObject& knob = Element(arrow, "knob", {0.5f, 1.0f}, {0, 0}, {40, 40});
        Decor(knob, Palette::INK, 20);
        SceneObject& knobFace = Fill(knob, "face", {5, 5, 5, 5});
        Decor(knobFace, Palette::RED, 15);
    }
    // The component moves the whole arrow object; needle and knob follow as its children.
    popup.spinArrow = arrow.ref();
}

}  // namespace

EndGamePopup& BuildEndGamePopup(SceneObject& canvas) {
    SceneObject& root = Fill(canvas, "EndGamePopup");
    EndGamePopup& popup = root.AddComponent<EndGamePopup>();
    popup.winBg = {"", WIN_BG};
    popup.loseBg = {"", LOSE_BG};

    // Takes every press: nothing under the popup is clickable.
    SceneObject& bg = Fill(root, "bg");
    Image& bgImage = bg.AddComponent<Image>();
    // The backdrop starts in the win colour. winBg and loseBg above carry the colour for each
    // result.
    bgImage.color = WIN_BG;
    popup.bg = platform::Ref<Image>(&bgImage);

    const glm::vec2 heroCentre{0, 200};
    // A soft pool of shade behind the figure: it fades out towards every edge.
    SceneObject& bgHero = Element(root, "bgHero", CENTRE, heroCentre, {1280, 860});
    Image& bgHeroImage = Panel(bgHero, {0, 0, 0, 0}, 0);
    bgHeroImage.sprite = "hero_backdrop";
    Decor(bgHeroImage);
    popup.bgHero = platform::Ref<Image>(&bgHeroImage);

    // The glow below is a child of this banner, so it shows and hides with the victory and a
    // defeat has none. Its position is in the banner's coordinates: with a half height of 960 the
    // banner stands at 960 - 300 = 660, and the figure at 200 is therefore at 200 - 660 = -460. It
    // has to be moved to the front of the sibling list because the ribbon already exists by then.
    SceneObject& win =
        Banner(root, "winBanner", "VICTORY!", "banner_win", Palette::ORANGE, Palette::GOLD);
    // Behind the ribbon, centred on the figure (the banner stands 300 below the top).
    Glow(win, heroCentre - glm::vec2(0, 960 - 300)).SetAsFirstSibling();
    popup.winBanner = win.ref();
    SceneObject& lose = Banner(root, "loseBanner", "DEFEAT", "banner_lose",
                               {0.42f, 0.48f, 0.62f, 1.0f}, {0.86f, 0.90f, 1.0f, 1.0f});
    popup.loseBanner = lose.ref();

    // Created after both banners, so the figure stands in front of the glow, and before the main
    // panel, which draws over its lower part.
    SceneObject& hero = Element(root, "heroIcon", CENTRE, heroCentre, {780, 780});
    auto& heroImage = Decor(hero.AddComponent<platform::ui::RawImage>());
    popup.heroIcon = platform::Ref<platform::ui::RawImage>(&heroImage);

    // Room at the bottom for "No thanks", inside the frame: it never stands over the HUD's
    // buttons, whatever the screen's height.
    SceneObject& main = FramedPanel(root, "main", CENTRE, {0, -550}, {980, 740});
    Decor(*main.GetComponent<Image>());
    popup.main = main.ref();

    SceneObject& rewardRow = Element(main, "rewardRow", {0.5f, 1.0f}, {0, -88}, {900, 130});
    Coin(rewardRow, "coin", {-170, 0}, 108);
    // The text is left-aligned and its box starts at -120, beside the coin that ends at -116, so a
    // longer number grows to the right and leaves the coin in place.
    Text& rewardText = Label(rewardRow, "rewardNumber", "+0", CENTRE, {70, 0}, {380, 130}, 112,
                             platform::TextAlign::Left, Palette::GOLD);
    popup.rewardNumber = platform::Ref<Text>(&rewardText);

    MultiplierBar(main, popup);

    platform::ui::Button& video =
        MakeButton(main, "videoButton", ButtonStyle::Green, {0.5f, 0.0f}, {0, 236}, {660, 190});
    SceneObject& face = video.sceneObject();
    VideoIcon(face, {-230, 8}, 104);
    Label(face, "caption", "CLAIM", CENTRE, {-40, 38}, {300, 80}, 68);
    SceneObject& amount = Element(face, "amount", CENTRE, {40, -34}, {440, 70});
    Coin(amount, "coin", {-88, 0}, 56);
    Text& videoText = Label(amount, "videoRewardNumber", "0", CENTRE, {56, 0}, {240, 70}, 60,
                            platform::TextAlign::Left);
    popup.videoRewardNumber = platform::Ref<Text>(&videoText);
    // Both buttons of the panel use this Ref to reach the popup.
    platform::Ref<EndGamePopup> ownerRef(&popup);
    OnClick(video, ownerRef, &EndGamePopup::OnShowVideoClick);

    // The back key in GameUi.cpp finds this button by the path "EndGamePopup/main/noThankButton";
    // renaming or moving it means changing that path too.
    SceneObject& noThanks = Element(main, "noThankButton", {0.5f, 0.0f}, {0, 78}, {420, 100});
    // A fully transparent image spans the button's 420 by 100 area, so the caption is the only
    // visible part.
    Image& hit = noThanks.AddComponent<Image>();
    hit.color = {0, 0, 0, 0};
    Text& noThanksText = Label(noThanks, "caption", "No thanks", CENTRE, {0, 0}, {420, 100}, 56,
                               platform::TextAlign::Center, {0.85f, 0.87f, 0.95f, 1.0f});
    noThanksText.shadowColor = {0, 0, 0, 0};
    auto& noThanksButton = noThanks.AddComponent<platform::ui::Button>();
    OnClick(noThanksButton, ownerRef, &EndGamePopup::OnNoThanksClick);
    popup.noThankButton = platform::Ref<platform::ui::Button>(&noThanksButton);

    return popup;
}

}  // namespace content::ui
