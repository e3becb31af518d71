#pragma once
// Layouts of the quick weapon menu and of the in-game product store with its card page, and a
// fake of the player's weapon slots.
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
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

} // namespace store_fixture
