// Stand-in bodies until the preview model lands.
#include "gui/menus/InventoryMenu.h"

void InventoryMenu::BuildPreviewModel() {}
void InventoryMenu::ReleasePreviewModel() {
    previewModel = nullptr;
}
void InventoryMenu::AdvancePreview(float) {}
void InventoryMenu::DrawPreview() {}
void InventoryMenu::UpdateClothesTab() {}
