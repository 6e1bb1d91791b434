#include "content/ui/CardItemFactory.h"

#include <algorithm>
#include <optional>

#include "content/ui/UiKit.h"
#include "content/ui/UnitPortraits.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/CardItem.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;

constexpr glm::vec4 CARD_BODY{0.22f, 0.27f, 0.50f, 1.0f};
constexpr glm::vec4 PORTRAIT_BACK{0.42f, 0.62f, 0.95f, 1.0f};
constexpr glm::vec4 STAT_BACK{0.05f, 0.07f, 0.16f, 0.45f};

// The display font's widths, to fit a long name in its card.
const platform::TextMetrics* Metrics() {
    // The font is loaded on the first call and the outcome is kept, so a failed load is not tried
    // again. Callers must expect null.
    static const std::optional<platform::TextMetrics> metrics =
        platform::TextMetrics::Load(platform::FontAtlas::DefaultFontPath());
    return metrics ? &*metrics : nullptr;
}

// Returns the size unchanged if the name fits or there are no metrics, and never enlarges it.
// Width grows in proportion to size, so at size 31.5 a name 265 wide in a space of 212 gets 31.5 *
// 212 / 265 = 25.2. A negative level measures all the names and fits the widest.
float FittedSize(const CardItem& card, MonsterType type, int level, float size, float width) {
    const platform::TextMetrics* metrics = Metrics();
    if (metrics == nullptr) {
        return size;
    }
    const auto& names = type == MonsterType::Ranged ? card.rangerName : card.warriorName;
    float widest = 0.0f;
    for (int i = 0; i < CardItem::NAME_COUNT; ++i) {
        if (level < 0 || i == level) {
            widest = std::max(widest, metrics->MeasureText(names[static_cast<size_t>(i)], size));
        }
    }
    return widest > width ? size * width / widest : size;
}

}  // namespace

CardItem& BuildCardItem(SceneObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size, UnitPortraits& portraits, MonsterType type, int level) {
    SceneObject& card = Element(parent, name, CENTRE, position, size);
    Decor(card, Palette::INK, 30);
    SceneObject& body = Fill(card, "body", {6, 6, 6, 6});
    Decor(body, CARD_BODY, 25);
    CardItem& item = card.AddComponent<CardItem>();

    // The portrait stands on a bright plate that fills the card's upper part.
    float plateHeight = size.y * 0.62f;
    SceneObject& plate =
        Element(body, "plate", TOP, {0, -6}, {size.x - 24, plateHeight}, {0.5f, 1});
    Decor(plate, PORTRAIT_BACK, 20);
    SceneObject& shine =
        Element(plate, "shine", TOP, {0, -6}, {size.x - 48, plateHeight * 0.35f}, {0.5f, 1});
    Decor(shine, {1, 1, 1, 0.16f}, 14);
    float side = std::min(size.x - 24, plateHeight) + 8;
    SceneObject& avatar = Element(plate, "imgAvatar", BOTTOM, {0, -4}, {side, side}, {0.5f, 0});
    auto& raw = Decor(avatar.AddComponent<platform::ui::RawImage>());
    item.imgAvatar = Ref<platform::ui::RawImage>(&raw);
    item.showAvatar = [ref = Ref<UnitPortraits>(&portraits)](platform::ui::RawImage& image,
                                                             MonsterType t, int l) {
        if (ref) {
            ref->Show(image, t, l);
        }
    };

    float nameWidth = size.x - 20;
    float nameSize = FittedSize(item, type, level, size.y * 0.105f, nameWidth);
    platform::ui::Text& txtName =
        Label(body, "txtName", "", TOP, {0, -plateHeight - 28}, {nameWidth, 44}, nameSize,
              TextAlign::Center, Palette::GOLD);
    item.txtName = Ref<platform::ui::Text>(&txtName);

    // Hit points on the left, damage on the right, each on a dark pill with its icon.
    // The icon keeps to the pill's left end so that the number has most of the pill: four
    // digits ("5498") read at a size close to the others'; longer ones shrink to fit.
    float statHeight = size.y * 0.16f;
    float statWidth = (size.x - 28) * 0.5f;
    float numberLeft = statHeight * 0.74f;
    float numberWidth = statWidth - numberLeft - 8;
    auto stat = [&](const char* field, const char* sprite, glm::vec2 anchor, float x) {
        SceneObject& pill = Element(body, std::string(field) + "Back", anchor, {x, 10},
                                    {statWidth, statHeight}, {anchor.x, 0});
        Decor(pill, STAT_BACK, statHeight * 0.5f);
        Icon(pill, "icon", sprite, {0, 0.5f}, {statHeight * 0.4f, 0},
             {statHeight * 0.82f, statHeight * 0.82f});
        platform::ui::Text& text =
            Label(pill, field, "?", {0, 0.5f}, {numberLeft + numberWidth * 0.5f, 2},
                  {numberWidth, statHeight}, statHeight * 0.62f);
        return Ref<platform::ui::Text>(&text);
    };
    item.txtHP = stat("txtHP", "hp", BOTTOM_LEFT, 8);
    item.txtDamage = stat("txtDamage", "damage", BOTTOM_RIGHT, -8);

    // Card i stands for level i; the badge shows it 1-based, as the units do.
    if (level >= 0) {
        SceneObject& badge = Element(card, "levelBadge", TOP_LEFT, {8, -8}, {64, 64}, {0, 1});
        Decor(badge, Palette::INK, 32);
        SceneObject& disc = Fill(badge, "disc", {5, 5, 5, 5});
        Decor(disc, Palette::GOLD, 27);
        Label(badge, "level", std::to_string(level + 1), CENTRE, {0, 2}, {60, 50}, 36);
    }
    return item;
}

}  // namespace content::ui
