/*
 * Sets up a popup and an inventory so that tests can follow a purchase from a tap to the recorded
 * service calls. The constructor fills layouts and texts, installs both recording services, starts
 * the bed and only then initialises the popup, whose buttons must exist before they can be given a
 * size. Tests create goods with Item, set balances with Wallet and press buttons with Tap, then
 * read Texts, `record`, `popupServices` or the tracked events.
 */
#pragma once
// The popup and the inventory menu over an inventory of hand-made items, with the game's
// services recorded: the purchase flows of the shop and of the popup's offers.
#include "game/quests/Inventory.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/GuiPage.h"
#include "gui/GuiTextBox.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/gui/menus/PopupFixture.h"
#include "tests/support/RecordingInventoryServices.h"
#include "tools/lib/ItemCardLayout.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shop_fixture {

using ServicesRecord = test_support::InventoryServicesRecord;
using test_support::RecordingInventoryServices;

constexpr int32_t ReviveCardLevel = 19;

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        popup_fixture::PopupLayout(bed.layouts[Popup::PageLevel], true);
        bed.rawLayouts[ReviveCardLevel] = BuildItemCardLayout();
        bed.texts.SetText(0, 722, "%s coins");
        bed.texts.SetText(0, 723, "%s cash");
        bed.texts.SetText(0, 90, "no coins");
        bed.texts.SetText(0, 91, "no cash");
        bed.texts.SetText(0, 104, "bag full");
        bed.texts.SetText(0, 2102, "third coin pack");
        auto owned = std::make_unique<popup_fixture::RecordingPopupServices>();
        popupServices = owned.get();
        PopupServices::Install(std::move(owned));
        InventoryServices::Install(std::make_unique<RecordingInventoryServices>(record));
        bed.Start();
        popup.Init();
        for (int32_t n : popup_fixture::Buttons) {
            auto* button = static_cast<GuiButton*>(popup.GetPage()->GetElement(n));
            button->SetGeometry(0, 0, MenuTestBed::ButtonWidth, MenuTestBed::ButtonHeight);
            button->midH = MenuTestBed::ButtonHeight;
        }
    }
    // Runs before the members are destroyed, so the services are taken out while `record` still
    // exists. `popupServices` must not be used after this.
    ~ShopTest() override {
        PopupServices::Install(nullptr);
        InventoryServices::Install(nullptr);
    }

    ItemDef* Item(int32_t type, int32_t coinPrice, int32_t cashPrice, int32_t amount = 1) {
        // This reference to the vector's entry holds only until the next emplace_back, but the
        // returned ItemDef pointer stays good as the vector grows.
        auto& item = items.emplace_back(std::make_unique<ItemDef>());
        item->itemType = type;
        item->amount = amount;
        item->stackSize = 10;
        item->coinPrice = coinPrice;
        item->cashPrice = cashPrice;
        inventory.RegisterItem(item.get());
        return item.get();
    }
    // Sets the balances rather than adding to them: with 30 coins held, Wallet(100, 0) passes 70
    // and Wallet(10, 0) passes -20.
    void Wallet(int32_t coins, int32_t cash) {
        inventory.AddMoney(coins - inventory.GetCoins(), Inventory::Coins);
        inventory.AddMoney(cash - inventory.GetCash(), Inventory::Cash);
    }
    // The texts the popup put into an element's group.
    std::vector<std::string> Texts(int32_t element) const {
        std::vector<std::string> texts;
        const auto* group = dynamic_cast<const GuiGroup*>(popup.GetPage()->GetElement(element));
        // An element that is not a group gives an empty list, while a box with null text still
        // counts, as an empty string.
        if (!group) return texts;
        for (const GuiElement* child : group->GetChildren())
            if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
                texts.emplace_back(box->GetText() ? box->GetText() : "");
        return texts;
    }
    // A finger down in one step, up (clicking) in the next.
    void Tap(int32_t element) {
        GuiElement* button = popup.GetPage()->GetElement(element);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(popup.IsVisible());
        // An update before the press lets the page place its buttons, so the finger goes down
        // where the button now is.
        popup.Update(MenuTestBed::StepMs);
        bed.Press({button});
        bed.touches.Update();
        popup.Update(MenuTestBed::StepMs);
        bed.Lift({button});
        bed.touches.Update();
        popup.Update(MenuTestBed::StepMs);
    }
    InventoryMenu& Menu() { return bed.Get<InventoryMenu>(); }
    std::vector<RecordingServices::Tracked> Tracked() const { return bed.services->tracked; }

    MenuTestBed bed;
    popup_fixture::RecordingPopupServices* popupServices = nullptr;
    ServicesRecord record;
    Popup popup;
    World world; // before the inventory, which it would delete
    Inventory inventory;
    // Owns the items; the inventory is handed plain pointers, so an item must stay here as long as
    // the inventory uses it.
    std::vector<std::unique_ptr<ItemDef>> items;
};

} // namespace shop_fixture
