#pragma once
// The inventory: the item list, the selection and the clothes preview.
#include "gui/menus/ClothesPreview.h"
#include "gui/menus/Menu.h"

class InventoryMenu : public Menu {
public:
    static constexpr int32_t Id = 7;
    static constexpr int32_t LevelIndex = 8;
    InventoryMenu() : Menu(Id, LevelIndex) {}

    // Builds the list again from the inventory, after prices or items changed.
    void RebuildItemList() { ++listBuilds; }
    void ClearSelection(int32_t item, int32_t page) {
        selectedItem = item;
        selectedPage = page;
    }

    ClothesPreview clothesPreview;
    int32_t listBuilds = 0;
    int32_t selectedItem = -1;
    int32_t selectedPage = -1;
};
