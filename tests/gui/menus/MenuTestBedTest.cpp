// The bed's hand-made layouts read back through the engine's layout reader as they were written:
// the menus' tests rely on the places, sizes and frames they give.
#include "tests/gui/menus/MenuTestBed.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceLevel.h"
#include "gui/menus/InventoryMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTestBed, PanelPlacesSizesAndSpriteFramesReadBackAsWritten) {
    MenuTestBed bed;
    MenuLayout& layout = bed.layouts[InventoryMenu::LevelIndex];
    const size_t panel = layout.Panel(12, 34, 56, 78);
    layout.Group();
    const size_t sprite = layout.Sprite(9);
    const size_t negative = layout.Panel(-3, -4, 5, 6);
    bed.Start();

    const auto* area =
        dynamic_cast<GuiScrollPanel*>(bed.Element(InventoryMenu::Id, int32_t(panel)));
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->GetX(), 12);
    EXPECT_FLOAT_EQ(area->GetY(), 34);
    EXPECT_FLOAT_EQ(area->GetContentWidth(), 56);
    EXPECT_FLOAT_EQ(area->GetHeight(), 78);
    const auto* corner =
        dynamic_cast<GuiScrollPanel*>(bed.Element(InventoryMenu::Id, int32_t(negative)));
    ASSERT_NE(corner, nullptr);
    EXPECT_FLOAT_EQ(corner->GetX(), -3);
    EXPECT_FLOAT_EQ(corner->GetY(), -4);

    auto* frame = dynamic_cast<GuiSprite*>(bed.Element(InventoryMenu::Id, int32_t(sprite)));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frame, 9);
    ASSERT_NE(frame->GetLayout(), nullptr);
    EXPECT_EQ(frame->GetLayout()->GetWord(frame->GetIndex(), InterfaceLevel::SpriteFrameWord), 9);
}

} // namespace
