/*
 * Builds a layout of records 0 to 143 in which the position of a record is its number. Sets and a
 * map built up front say which numbers are panels, groups or buttons, and one loop then adds
 * exactly one record per number. Whatever no rule claims becomes a sprite, so later records keep
 * their places.
 */
#include "tools/lib/InventoryMenuLayout.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceLevel.h"
#include "gui/menus/InventoryMenu.h"
#include "tools/lib/LayoutWriter.h"

#include <map>
#include <set>

namespace {

using Records = InventoryMenu;
// The loop includes this number, so it must cover the highest number in the sets and the map.
constexpr int32_t LastRecord = 143;
constexpr int16_t PanelWidth = 400, PanelHeight = 200;
constexpr int16_t CellWidth = 120, CellHeight = 80;
constexpr int16_t Columns = 2, Rows = 3;
constexpr int16_t CloseText = 602;

} // namespace

std::vector<uint8_t> BuildInventoryMenuLayout() {
    LayoutWriter writer;
    // Adds a scroll panel at the next free record number.
    const auto panel = [&writer](int16_t w, int16_t h) {
        const size_t record = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
        writer.SetWord(record, "width", w);
        writer.SetWord(record, "height", h);
    };
    panel(960, 640); // 0: the page
    std::set<int32_t> panels = {5, 7, 17, 23, 29, 35, 41, 46, 92, 95, 97, 99, 101, 103, 124, 141};
    // Adds the odd numbers 65, 67 and so on up to 87; their groups take the even numbers 66 to 88
    // between them.
    for (int32_t r = 65; r <= 87; r += 2) panels.insert(r);
    std::set<int32_t> groups;
    // The group sits right after its panel: panel 5 has group 6. A new panel therefore also claims
    // the number behind it.
    for (int32_t p : panels) groups.insert(p + 1);
    const std::map<int32_t, int16_t> buttons = {
        {Records::BackButton, -1},
        {Records::InfoButtonA, int16_t(Records::CloseInfoText)},
        {Records::InfoButtonB, int16_t(Records::ShopText)},
        {Records::InfoButtonC, int16_t(Records::BuyText)},
        {Records::CloseButton, CloseText},
        {Records::ReturnButton, int16_t(Records::BackButtonText)},
    };
    for (int32_t r = 1; r <= LastRecord; ++r) {
        // The tests run in order and the first match wins, so a number listed twice would get the
        // earlier kind.
        if (r == Records::ItemList || r == Records::UpgradeGrid) {
            const size_t list = writer.Add(InterfaceLevel::ListRecord, 0, 0);
            writer.SetWord(list, "cellWidth", CellWidth);
            writer.SetWord(list, "cellHeight", CellHeight);
            writer.SetWord(list, "columns", Columns);
            writer.SetWord(list, "rows", Rows);
            writer.SetWord(list, "buttonMode", int16_t(GuiButton::Selectable));
        } else if (panels.count(r)) {
            panel(PanelWidth, PanelHeight);
        } else if (groups.count(r)) {
            writer.Add(InterfaceLevel::GroupRecord, 0, 0);
        } else if (auto button = buttons.find(r); button != buttons.end()) {
            const size_t record = writer.Add(InterfaceLevel::ButtonRecord, 0, 0);
            writer.SetWord(record, "text", button->second);
        } else {
            writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
        }
    }
    return writer.Build();
}
