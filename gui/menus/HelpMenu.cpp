/*
 * Rebuilds the scrolling help list on entering or returning, passing its text ids through a lookup
 * that swaps some of them on compact devices.
 */
#include "gui/menus/HelpMenu.h"

#include "gui/menus/MenuServices.h"

#include <array>
#include <utility>

namespace {

// Text, its variant on the compact devices.
constexpr std::array<std::pair<int32_t, int32_t>, 7> CompactVariants{{{5200, 5231},
                                                                      {5202, 5232},
                                                                      {5204, 5233},
                                                                      {5206, 5234},
                                                                      {5208, 5235},
                                                                      {5210, 5236},
                                                                      {5224, 5237}}};

} // namespace

int32_t HelpMenu::ReplaceText(int32_t id) {
    if (!MenuServices::Get().IsCompactDevice()) return id;
    // On a compact device 5204 becomes 5233, while 5205 is in no pair and stays as it is. The
    // variants start at 5231, just past LastText, so the list does not show them a second time.
    for (const auto& [text, variant] : CompactVariants)
        if (text == id) return variant;
    return id;
}

void HelpMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering && state != Returning) return;
    BeginList();
    for (int32_t id = FirstText; id <= LastText; ++id) AddLine(Text(ReplaceText(id)));
    EndList();
}
