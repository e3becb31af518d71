#pragma once
// The inventory: the item list, the selection and the clothes preview.
#include "gui/menus/ClothesPreview.h"
#include "gui/menus/Menu.h"

class InventoryMenu : public Menu {
public:
    static constexpr int32_t Id = 7;
    static constexpr int32_t LevelIndex = 8;
    InventoryMenu() : Menu(Id, LevelIndex) {}
    // The page shown: the first one, or a sub-page such as the item list.
    static constexpr int32_t FirstPage = 0;
    static constexpr int32_t ItemListPage = 4;
    static constexpr int32_t NoSelection = -1;

    // Builds the list again from the inventory, after prices or items changed.
    void RebuildItemList() { ++listBuilds; }
    void ClearSelection(int32_t item, int32_t page) {
        selectedItem = item;
        selectedPage = page;
    }

    ClothesPreview clothesPreview;
    int32_t shownPage = FirstPage;
    int32_t listBuilds = 0;
    int32_t selectedItem = NoSelection;
    int32_t selectedPage = NoSelection;
};
