#include "content/ui/CardPopupFactory.h"

#include <string>

#include "content/ui/CardItemFactory.h"
#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/CardPopup.h"
#include "ui/TabController.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::ui::Button;
using platform::ui::Image;

// 14 cards in four columns: every level of a kind at once, no scrolling.
constexpr int COLUMNS = 4;
constexpr glm::vec2 CARD_SIZE{232, 300};
constexpr glm::vec2 CARD_GAP{12, 14};
constexpr glm::vec2 PANEL_SIZE{1030, 1550};

// A tab: a picture tinted and scaled by the popup, with the kind's icon and name.
Image& BuildTab(SceneObject& panel, const std::string& name, const std::string& sprite,
                const std::string& icon, const std::string& caption, float x,
                const Ref<CardPopup>& popup, const Ref<TabController>& tabs, bool melee) {
    SceneObject& tab = Element(panel, name, TOP, {x, -150}, {440, 130});
    Image& picture = tab.AddComponent<Image>();
    picture.sprite = sprite;
    Icon(tab, "icon", icon, LEFT, {70, 6}, {96, 96});
    Label(tab, "caption", caption, CENTRE, {44, 8}, {300, 80}, 60);
    Ref<SceneObject> self = tab.ref();
    tab.AddComponent<Button>().AddListener([popup, tabs, self, melee] {
        if (popup) {
            melee ? popup->BtnChooseWarrior() : popup->BtnChooseRanger();
        }
        if (tabs && self) {
            tabs->SetTabFront(*self);
        }
    });
    return picture;
}

SceneObject& BuildList(SceneObject& panel, const std::string& name, MonsterType type,
                       UnitPortraits& portraits, std::vector<Ref<CardItem>>& cards) {
    // Whole rows, the last one partly filled.
    // NOLINTNEXTLINE(bugprone-integer-division)
    float rows = static_cast<float>((CardItem::NAME_COUNT + COLUMNS - 1) / COLUMNS);
    glm::vec2 area{COLUMNS * CARD_SIZE.x + (COLUMNS - 1) * CARD_GAP.x,
                   rows * CARD_SIZE.y + (rows - 1) * CARD_GAP.y};
    SceneObject& list = Element(panel, name, TOP, {0, -250}, area, {0.5f, 1});
    for (int level = 0; level < CardItem::NAME_COUNT; ++level) {
        int row = level / COLUMNS;
        int column = level % COLUMNS;
        // The last, shorter row stands in the middle.
        int inRow = std::min(COLUMNS, CardItem::NAME_COUNT - row * COLUMNS);
        float x = (static_cast<float>(column) - (inRow - 1) * 0.5f) * (CARD_SIZE.x + CARD_GAP.x);
        float y = area.y * 0.5f - CARD_SIZE.y * 0.5f - row * (CARD_SIZE.y + CARD_GAP.y);
        CardItem& card = BuildCardItem(list, "card" + std::to_string(level), {x, y}, CARD_SIZE,
                                       portraits, type, level);
        cards.push_back(Ref<CardItem>(&card));
    }
    return list;
}

}  // namespace

CardPopup& BuildCardPopup(SceneObject& canvas, UnitPortraits& portraits) {
    // The popup's own rectangle is its panel's, so its parts are its direct children and
    // keep their design names in the UI paths ("CardPopup/imgTabRanger").
    SceneObject& panel = Element(canvas, "CardPopup", CENTRE, {0, -30}, PANEL_SIZE);
    CardPopup& popup = panel.AddComponent<CardPopup>();
    Ref<CardPopup> self(&popup);

    // Wider than the screen, desktop-wide ones included, so the backdrop still covers it
    // while the popup grows from half size; it takes every press.
    SceneObject& backdrop = Fill(panel, "background", {-3600, -1900, -3600, -1900});
    Panel(backdrop, {0.0f, 0.0f, 0.0f, 0.72f}, 0);
    SceneObject& frame = FramedPanel(panel, "frame", CENTRE, {0, 0}, PANEL_SIZE);
    frame.GetComponent<Image>()->raycastTarget = true;

    SceneObject& ribbon = Element(panel, "title", TOP, {0, 30}, {640, 150});
    Image& banner = ribbon.AddComponent<Image>();
    banner.sprite = "banner_win";
    banner.preserveAspect = true;
    Decor(banner);
    Label(ribbon, "caption", "HEROES", CENTRE, {0, 14}, {500, 90}, 68);

    // The chosen tab is drawn over the other where they meet.
    TabController& tabs = panel.AddComponent<TabController>();
    Ref<TabController> tabsRef(&tabs);
    popup.imgTabWarrior = Ref<Image>(&BuildTab(panel, "imgTabWarrior", "btn_green", "kind_melee",
                                               "MELEE", -215, self, tabsRef, true));
    popup.imgTabRanger = Ref<Image>(&BuildTab(panel, "imgTabRanger", "btn_blue", "kind_ranged",
                                              "RANGED", 215, self, tabsRef, false));
    tabs.tabCount = static_cast<int32_t>(popup.imgTabRanger->sceneObject().SiblingIndex());

    popup.listWarrior =
        BuildList(panel, "listWarrior", MonsterType::Melee, portraits, popup.arrWarriorCardItem)
            .ref();
    popup.listRanger =
        BuildList(panel, "listRanger", MonsterType::Ranged, portraits, popup.arrRangeCardItem)
            .ref();

    Button& close =
        MakeButton(panel, "closeButton", ButtonStyle::Red, TOP_RIGHT, {-56, -4}, {120, 120});
    Icon(close.sceneObject(), "icon", "close", CENTRE, {0, 6}, {92, 92});
    OnClick(close, self, &CardPopup::HidePopup);

    popup.popup = panel.ref();
    panel.SetActive(false);

    if (SceneObject* button = canvas.FindDescendant("cardsButton")) {
        if (Button* b = button->GetComponent<Button>()) {
            OnClick(*b, self, &CardPopup::ShowPopup);
        }
    }
    return popup;
}

}  // namespace content::ui
