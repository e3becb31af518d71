#pragma once
// The inventory's page and upgrade cell layouts for the stat bar and upgrade grid tests: every
// page record the tabs fill is a group (a place for texts and buttons), record 100 the grid
// list, and a cell has the state marks, frame, icons and holders of a real one.
#include "gui/menus/InventoryMenu.h"
#include "tests/gui/menus/MenuTestBed.h"

namespace inventory_view_fixture {

constexpr int16_t CellSize = 40;
// The preview frame of tabs 2 and 4: record 9, a panel of the page.
constexpr int32_t PreviewFrame = 9;
constexpr int16_t PreviewX = 300, PreviewY = 100, PreviewW = 120, PreviewH = 80;

inline void WriteLayouts(MenuTestBed& bed) {
    MenuLayout& page = bed.layouts[InventoryMenu::LevelIndex];
    page.Panel(0, 0, 480, 320); // 0
    for (int32_t n = 1; n < 110; ++n) {
        if (n == InventoryMenu::GridList - 1)
            page.Panel(20, 40, 300, 200);
        else if (n == InventoryMenu::GridList) {
            const size_t list = page.List(CellSize + 10, CellSize + 10);
            page.writer.SetWord(list, "columns", 5);
            page.writer.SetWord(list, "rows", 4);
        } else if (n == 45)
            page.Sprite(72); // the bonus badge
        else
            page.Group();
    }
    MenuLayout& cell = bed.layouts[InventoryMenu::UpgradeLayout];
    cell.Panel(0, 0, CellSize, CellSize); // 0: a state mark
    cell.Sprite(66);                      // 1: the frame
    for (int32_t n = 2; n <= 5; ++n) cell.Sprite(0);
    cell.Group();     // 6: the button's holder
    cell.Sprite(0);   // 7: the size
    cell.Sprite(100); // 8: the kind icon
    cell.Sprite(0);   // 9
    cell.Group();     // 10: the value text
    cell.Sprite(0);   // 11
    cell.Group();     // 12: the price text
    for (int32_t n = 13; n <= 17; ++n) cell.Sprite(0);
}

} // namespace inventory_view_fixture
