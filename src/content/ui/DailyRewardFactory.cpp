/*
 * Builds the daily gift popup: a shell with a title and close button, a calendar of seven day
 * cells filled from DailyReward::arrReward, and two claim buttons. Each cell is built with its
 * taken and due overlays hidden, and its component keeps Refs to them so that they can be switched
 * later. The DailyReward component collects the cells and buttons in build order. The HUD must
 * already be built, because its daily icon supplies the popup's start button.
 */
#include "content/ui/DailyRewardFactory.h"

#include <string>
#include <vector>

#include "content/ui/DisabledButtonLook.h"
#include "content/ui/NextGiftTimer.h"
#include "content/ui/PopupShell.h"
#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardUnit.h"
#include "ui/UIManager.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Text;

constexpr glm::vec4 RIBBON{0.80f, 0.55f, 1.0f, 1.0f};
constexpr glm::vec4 CELL{0.26f, 0.34f, 0.62f, 1.0f};
constexpr glm::vec4 CAPTION{0.80f, 0.88f, 1.0f, 1.0f};
constexpr glm::vec2 CELL_SIZE{280, 330};
constexpr glm::vec2 WIDE_CELL_SIZE{888, 290};

template <class T>
Ref<T> RefOf(T& t) {
    return Ref<T>(&t);
}

// One gift unit: its kind's picture, "x1" and its shown level on a tag.
void GiftUnit(SceneObject& cell, const std::string& name, const MonsterIngameData& unit,
              glm::vec2 position) {
    SceneObject& gift = Element(cell, name, CENTRE, position, {220, 220});
    // Melee gets its own icon; every other type takes the ranged one.
    bool melee = unit.type == MonsterType::Melee;
    Icon(gift, "kindIcon", melee ? "kind_melee" : "kind_ranged", CENTRE, {0, 16}, {160, 160});
    Label(gift, "amount", "x1", CENTRE, {78, -34}, {90, 56}, 46);
    SceneObject& tag = Element(gift, "levelTag", BOTTOM, {0, 14}, {150, 56});
    Decor(tag, Palette::INK, 28);
    // The gold face is inset by 4 and its radius is 4 smaller than the tag's 28, so the dark rim
    // keeps an even width around the corners.
    Decor(Fill(tag, "face", {4, 4, 4, 4}), Palette::GOLD, 24);
    // Levels are stored from zero and shown from one: a stored level 0 reads "LV 1".
    Text& level = Label(tag, "level", "LV " + std::to_string(unit.level + 1), CENTRE, {0, 2},
                        {150, 52}, 40, TextAlign::Center, Palette::WHITE);
    level.outlineWidth = 0.22f;
}

// Builds one calendar cell. The day counts from zero: it indexes arrReward directly, while the
// object name and the label show it one higher. A width over 400 selects the wide variant of the
// ribbon and glow, so WIDE_CELL_SIZE takes it and CELL_SIZE does not.
DailyRewardUnit& Cell(SceneObject& units, int day, glm::vec2 position, glm::vec2 size) {
    SceneObject& cell = Element(units, "day" + std::to_string(day + 1), CENTRE, position, size);
    DailyRewardUnit& unit = cell.AddComponent<DailyRewardUnit>();
    Decor(cell, Palette::INK, 40);
    SceneObject& body = Fill(cell, "body", {7, 7, 7, 7});
    Decor(body, CELL, 34);

    // On a 280-wide cell the 300-wide ribbon sticks out by 10 on each side; on the 888-wide cell
    // it is 360 wide and stays well inside.
    Image& title = Icon(cell, "title", "daily_title", TOP, {0, 8}, {size.x > 400 ? 360 : 300, 92});
    title.preserveAspect = false;
    unit.title = RefOf(title);
    // The due day's ribbon is the same shape in gold, so its caption stays on it.
    unit.activeTitleSprite = "daily_title_active";
    unit.inActiveTitleSprite = "daily_title";
    // On the ribbon's band, which runs through the upper part of its picture.
    Label(cell, "dayLabel", "DAY " + std::to_string(day + 1), TOP, {0, 14}, {200, 46}, 38);

    const std::vector<MonsterIngameData>& gift = DailyReward::arrReward[static_cast<size_t>(day)];
    float gap = 250.0f;
    // Centres the row of gifts on the cell: one gift stands at 0, two at -125 and 125, three at
    // -250, 0 and 250. For an empty list the value is not used, since the loop below does not run.
    float x = -gap * static_cast<float>(gift.size() - 1) * 0.5f;
    for (size_t i = 0; i < gift.size(); ++i) {
        GiftUnit(cell, "gift" + std::to_string(i), gift[i],
                 {x + gap * static_cast<float>(i), size.y > 300 ? -20.0f : -14.0f});
    }

    // A day already taken: dimmed under a big tick.
    SceneObject& check = Fill(cell, "check");
    // The overlay is created after the gifts and the ribbon, so it dims them as well.
    Decor(check, {0.02f, 0.03f, 0.10f, 0.55f}, 40);
    Icon(check, "tick", "check", CENTRE, {0, -10}, {190, 190});
    check.SetActive(false);
    unit.check = check.ref();

    // The day that is due: a glowing frame that breathes, and the red marker.
    SceneObject& due = Fill(cell, "redDot", {-30, -30, -30, -30});
    // The glow is 60 larger than the cell in both directions, matching the margin of 30 per side
    // on its parent: a 280 by 330 cell gets a 340 by 390 glow.
    Image& glow = Icon(due, "glow", size.x > 400 ? "daily_glow_wide" : "daily_glow", CENTRE, {0, 0},
                       size + glm::vec2(60, 60));
    glow.preserveAspect = false;
    platform::ui::UITweens::Fade(glow, 0.45f, 0.7f)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetUpdate(true);
    // Inside the cell's corner, under the ribbon's tail: clear of the neighbours.
    RedDot(due, "dot", {-58, -118}, 48);
    due.SetActive(false);
    unit.redDot = due.ref();
    return unit;
}

// Lays out days 0 to 5 in two rows of three and day 6 as a wide cell below. The cells are appended
// in day order, so an index into popup.units is the day. Day 0 lands at (-304, 350), day 4 at (0,
// 0) and day 5 at (304, 0).
void Calendar(SceneObject& root, DailyReward& popup) {
    SceneObject& units = Element(root, "units", CENTRE, {0, 40}, {920, 1040});
    constexpr float STEP_X = 304.0f;
    for (int day = 0; day < 6; ++day) {
        glm::vec2 at{STEP_X * static_cast<float>(day % 3 - 1), day < 3 ? 350.0f : 0.0f};
        popup.units.push_back(RefOf(Cell(units, day, at, CELL_SIZE)));
    }
    // The width of 888 equals two column steps of 304 plus one cell of 280, so this cell lines up
    // with the outer edges of the rows above.
    popup.units.push_back(RefOf(Cell(units, 6, {0, -336}, WIDE_CELL_SIZE)));
}

void Buttons(SceneObject& root, DailyReward& popup) {
    Ref<DailyReward> self = RefOf(popup);
    SceneObject& row = Element(root, "claimButtons", CENTRE, {0, -640}, {860, 180});
    Button& claim = MakeButton(row, "claimButton", ButtonStyle::Green, CENTRE, {-215, 0},
                               {400, 170}, "CLAIM", 76);
    OnClick(claim, self, &DailyReward::Claim);
    Button& video =
        MakeButton(row, "claimWithVideoButton", ButtonStyle::Orange, CENTRE, {215, 0}, {400, 170});
    Icon(video.sceneObject(), "videoIcon", "video", LEFT, {90, 6}, {110, 100});
    Label(video.sceneObject(), "caption", "x2", CENTRE, {50, 6}, {200, 120}, 96);
    OnClick(video, self, &DailyReward::ClaimWithRewardVideo);
    // Both buttons get the greyed look and go into claimButtons, the plain claim first and the
    // video claim second.
    for (Button* b : {&claim, &video}) {
        b->sceneObject().AddComponent<DisabledButtonLook>();
        popup.claimButtons.push_back(RefOf(*b));
    }
}

}  // namespace

void BuildDailyReward(SceneObject& canvas, UIManager& hud) {
    PopupShell shell = BuildPopupShell(canvas, "DailyReward", "DAILY REWARD", {0, -20},
                                       {1000, 1560}, {"banner_lose", RIBBON});
    DailyReward& popup = shell.host->AddComponent<DailyReward>();
    popup.root = shell.root->ref();
    popup.background = RefOf(*shell.background);
    // Reads the group that BuildHud stored, so the HUD has to be built before this popup.
    popup.startButton = GroupButton(hud.dailyRewardGroup);
    Text& subtitle = Label(*shell.root, "subtitle", "", TOP, {0, -150}, {900, 60}, 46,
                           TextAlign::Center, CAPTION);
    // The subtitle starts empty; the timer sits on the same object and holds it as the label to
    // write to.
    NextGiftTimer& timer = subtitle.sceneObject().AddComponent<NextGiftTimer>();
    timer.label = RefOf(subtitle);
    timer.dueText = "A NEW GIFT EVERY DAY!";
    Calendar(*shell.root, popup);
    Buttons(*shell.root, popup);
    Ref<DailyReward> self = RefOf(popup);
    OnClick(*shell.closeButton, self, &DailyReward::CloseClick);
}

}  // namespace content::ui
