#pragma once
// The in-game product store: the catalogue's products as cards.
#include "gui/menus/Menu.h"

class ProductStoreMenu : public Menu {
public:
    static constexpr int32_t Id = 17;
    static constexpr int32_t LevelIndex = 18;
    ProductStoreMenu() : Menu(Id, LevelIndex) {}

    void BuildProductList() { ++listBuilds; }
    void SelectProduct(int32_t product) { selected = product; }
    int32_t listBuilds = 0;
    int32_t selected = -1;
};
