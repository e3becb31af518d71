// A bought item's message over the inventory: its OK or the back key closes the message alone,
// the inventory stays open under it, the same on every frame phase of the press.
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/PopupElements.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t BackKey = 4;

using GameInventoryMessageTest = DemoGameplayTest;

// The message's close button: the one in a panel the kind shows (a layout's button is in the
// last panel before it).
const GuiElement* VisibleCloseButton(const Popup& popup) {
    // Each candidate is paired with the nearest scroll panel before it: for a button at record 12
    // the scan tries 11, 10 and so on, and stops at the first panel. The button counts only if
    // that panel is visible too, so a layout the kind does not show is passed over. Null comes
    // back when there is no page or no pair qualifies.
    const GuiPage* page = popup.GetPage();
    if (!page) return nullptr;
    for (int32_t record : popup_elements::CloseButtons) {
        const GuiElement* button = page->GetElement(record);
        const GuiElement* panel = nullptr;
        for (int32_t before = record - 1; before >= 0 && !panel; --before)
            if (const GuiElement* element = page->GetElement(before);
                element && element->GetType() == GuiElement::ScrollPanelType)
                panel = element;
        if (button && button->IsVisible() && panel && panel->IsVisible()) return button;
    }
    return nullptr;
}

TEST_F(GameInventoryMessageTest, TheMessagesOkOrBackKeyLeavesTheInventoryOpen) {
    enum Press { OkTap, BackKeyPress };
    struct Case {
        Press press;
        int32_t framesBefore; // the press's phase against the game's steps
        // Frames between touch down and touch up; the back key rows leave it at 0, as that branch
        // does not read it.
        int32_t heldFrames;
    };
    // The row {OkTap, 2, 1} waits 10 + 2 frames after the message is shown, puts the finger down,
    // runs one frame and lifts it.
    const Case cases[] = {{OkTap, 0, 2}, {OkTap, 1, 2},        {OkTap, 2, 1},
                          {OkTap, 1, 3}, {BackKeyPress, 0, 0}, {BackKeyPress, 1, 0}};
    InterfaceManager* menus = InterfaceManager::GetInstance();
    Popup* popup = Popup::GetInstance();
    TouchManager* touches = TouchManager::GetInstance();
    // Declared outside the loop so that it outlives each message that is given its address.
    ItemDef hat;
    hat.itemType = ItemDef::TypeOutfit;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press " << c.press << ", after " << c.framesBefore
                                        << " frames, held " << c.heldFrames);
        gameplay->OpenEquipmentMenu();
        for (int i = 0; i < 20; ++i) Frame();
        ASSERT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
        popup->ShowPurchaseShare(&hat);
        for (int i = 0; i < 10 + c.framesBefore; ++i) Frame();
        ASSERT_TRUE(popup->IsVisible());
        if (c.press == OkTap) {
            // The cast of a null pointer is null, so the one assertion covers both a missing
            // button and an element of another type.
            const auto* ok = dynamic_cast<const GuiButton*>(VisibleCloseButton(*popup));
            ASSERT_NE(ok, nullptr);
            const TouchRect& r = ok->GetTouchRect();
            ASSERT_LT(r.left, r.right) << "the button has its size";
            const auto x = int32_t((r.left + r.right) / 2), y = int32_t((r.top + r.bottom) / 2);
            touches->PushTouchDown(0, x, y);
            for (int i = 0; i < c.heldFrames; ++i) Frame();
            touches->PushTouchUp(0, x, y);
        } else {
            game->OnKeyUp(BackKey);
        }
        // Thirty frames give a press that leaked through to the inventory time to close it before
        // the checks below.
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_FALSE(popup->IsVisible());
        EXPECT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
        // The cases share one running game, so each ends with the menus closed and the next opens
        // the inventory afresh.
        menus->DoCloseAll();
        for (int i = 0; i < 5; ++i) Frame();
    }
}

// Behind a popup the menus stand still, but the inventory's item preview keeps playing.
TEST_F(GameInventoryMessageTest, TheItemPreviewPlaysOnBehindAMessage) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    Popup* popup = Popup::GetInstance();
    gameplay->OpenEquipmentMenu();
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
    InventoryMenu* inventory = menus->Find<InventoryMenu>();
    ASSERT_NE(inventory, nullptr);
    // A looping animated item, as the item lists select one.
    ItemDef horse;
    horse.modelName = PooledString("horse.zor");
    horse.animationName = PooledString("horse_idle.anim");
    horse.animationLoops = true;
    horse.animationSpeed = 1.0f;
    ASSERT_NE(inventory->tab, InventoryMenu::ClothesTab);
    // The preview is set up by hand, in order: the selection, then the item, then the model, which
    // must exist before its player can be read.
    inventory->selection = 0;
    inventory->SetPreviewItem(&horse);
    inventory->BuildPreviewModel();
    AnimatedModelInstance* preview = inventory->previewModel;
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->player, nullptr);
    Frame();
    // One frame without a message must move the time off zero; otherwise a preview that never
    // started could not be told from one the message stopped.
    const int32_t inMenu = preview->player->time;
    ASSERT_GT(inMenu, 0) << "the menu plays the preview";
    ItemDef hat;
    hat.itemType = ItemDef::TypeOutfit;
    popup->ShowPurchaseShare(&hat);
    Frame();
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_TRUE(preview->player->playing && !preview->player->finished);
    // The starting time is read with the message already visible, so the growth measured below
    // comes only from frames behind it.
    const int32_t before = preview->player->time;
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(popup->IsVisible());
    // The instance must be the same one, or the two times would belong to different players.
    EXPECT_EQ(inventory->previewModel, preview);
    EXPECT_GT(preview->player->time, before);
    // The menus close while both local items are still alive, since the inventory and the popup
    // were given their addresses.
    menus->DoCloseAll();
    for (int i = 0; i < 5; ++i) Frame();
}

} // namespace
