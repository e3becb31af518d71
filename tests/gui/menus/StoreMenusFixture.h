#pragma once
// Layouts of the quick weapon menu and of the in-game product store with its card page, and a
// fake of the player's weapon slots.
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/menus/ProductStoreMenu.h"
#include "gui/menus/QuickItemMenu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/support/FakeWeaponChoice.h"

#include <cstdint>
#include <vector>

namespace store_fixture {

using test_support::FakeSlot;
using test_support::FakeWeapons;

// Row n of the quick menu: a button panel and group at (0, 40 n), then per row a name panel and
// group, a rounds panel and group and the icon sprite.
inline void QuickMenuLayout(MenuLayout& layout) {
    layout.Panel(0, 0, 480, 320);
    layout.Group();
    layout.SkipTo(QuickItemMenu::FirstButtonPanel);
    for (int32_t n = 0; n < QuickItemMenu::RowCount; ++n) {
        layout.Panel(0, int16_t(40 * n), 100, 30);
        layout.Group();
    }
    for (int32_t n = 0; n < QuickItemMenu::RowCount; ++n) {
        layout.Panel(120, int16_t(40 * n), 100, 15);
        layout.Group();
        layout.Panel(120, int16_t(40 * n + 15), 100, 15);
        layout.Group();
        layout.Sprite(0);
    }
}

inline const GuiGroup* GroupAt(const MenuTestBed& bed, int32_t menuId, int32_t number) {
    return dynamic_cast<const GuiGroup*>(bed.Element(menuId, number));
}

// The run-time buttons of a group, given a size so that taps find them.
inline std::vector<GuiButton*> SizedButtons(const MenuTestBed& bed, int32_t menuId, int32_t number,
                                            float y) {
    std::vector<GuiButton*> buttons;
    const GuiGroup* group = GroupAt(bed, menuId, number);
    if (!group) return buttons;
    for (GuiElement* child : group->GetChildren()) {
        if (child->GetType() != GuiElement::ButtonType) continue;
        auto* button = static_cast<GuiButton*>(child);
        button->SetGeometry(0, y, MenuTestBed::ButtonWidth, MenuTestBed::ButtonHeight);
        button->midH = MenuTestBed::ButtonHeight;
        buttons.push_back(button);
    }
    return buttons;
}

// The store page: the product list (three columns, two rows of 120 x 80 units) in panel 7, the
// featured title, buy and message groups, the free-cash group, the two leave buttons and the
// four tab groups.
inline void StoreLayout(MenuLayout& layout) {
    layout.Panel(0, 0, 480, 320);
    layout.Group();
    layout.SkipTo(7);
    layout.Panel(0, 60, 360, 160);
    const size_t list = layout.List(120, 80);
    layout.writer.SetWord(list, "columns", 3);
    layout.writer.SetWord(list, "rows", 2);
    layout.Panel(370, 0, 100, 40); // 9
    layout.Group();
    layout.Button(ProductStoreMenu::TabText); // 11
    layout.SkipTo(14);
    layout.Button(ProductStoreMenu::TabText); // 14
    layout.SkipTo(17);
    for (int16_t y : {60, 100, 140}) { // 17/18, 19/20, 21/22
        layout.Panel(370, y, 100, 40);
        layout.Group();
    }
    for (int16_t x : {0, 90, 180, 270}) { // 23/24 .. 29/30
        layout.Panel(x, 0, 80, 40);
        layout.Group();
    }
}

// The card page: icon, discount badge, the title and amount group, the discount group and the
// buy group.
inline void CardLayout(MenuLayout& layout) {
    layout.Panel(0, 0, 120, 80);
    layout.Sprite(0);
    layout.Sprite(0);
    for (int32_t n = 0; n < 3; ++n) {
        layout.Panel(0, int16_t(20 * n), 120, 20);
        layout.Group();
    }
}

// The menus' services with the host's free-cash offer.
class StoreRecordingServices : public RecordingServices {
public:
    void ShowFreeCashOffers() override { ++freeCashOffers; }
    int32_t freeCashOffers = 0;
};

} // namespace store_fixture
