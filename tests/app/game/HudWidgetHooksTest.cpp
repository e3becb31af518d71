/*
 * Registers two items in a bare inventory and reads them back through the facts pointer that the
 * installed hooks give the item cards. Cards address items by registration order, so plain is
 * index 0 and timed is index 1.
 */
#include "app/game/HudWidgetHooks.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/HintTicker.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/hud/ItemCardFacts.h"

#include <gtest/gtest.h>

namespace {

class HudWidgetHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        timed.freePeriodMs = 60000;
        timed.discount = 12.5f;
        inventory.RegisterItem(&plain);
        inventory.RegisterItem(&timed);
        InstallHudWidgetHooks();
    }
    // The test body has already removed the hooks by this point, so removal has to tolerate a
    // second call.
    void TearDown() override { RemoveHudWidgetHooks(); }

    // The items are declared before the inventory, so they outlive it while it holds their
    // registered addresses.
    ItemDef plain;
    ItemDef timed;
    Inventory inventory;
};

TEST_F(HudWidgetHooksTest, CardsReadTheirEntryAndNothingOutsideTheEntries) {
    ItemCardFacts* facts = GuiItemCard::facts;
    ASSERT_NE(facts, nullptr);
    inventory.GetEntry(&timed)->owned = 2;
    EXPECT_EQ(facts->GetOwnedCount(1), 2);
    EXPECT_TRUE(facts->HasFreePeriod(1));
    EXPECT_FLOAT_EQ(facts->GetDiscount(1), 12.5f);
    EXPECT_FALSE(facts->HasFreePeriod(0));
    // A menu's list index past the entries (a stack or empty-slot card) reads as no item.
    for (int32_t index : {-1, 2, 500}) {
        EXPECT_EQ(facts->GetOwnedCount(index), 0) << index;
        EXPECT_FALSE(facts->HasFreePeriod(index)) << index;
        EXPECT_FLOAT_EQ(facts->GetDiscount(index), 0) << index;
        // Starting from nines, a sum of 0 shows that the call wrote the outputs.
        int32_t h = 9, m = 9, s = 9;
        EXPECT_TRUE(facts->GetFreeTimeLeft(index, h, m, s)) << index;
        EXPECT_EQ(h + m + s, 0);
    }
    RemoveHudWidgetHooks();
    EXPECT_EQ(GuiItemCard::facts, nullptr);
    EXPECT_EQ(HintTicker::hooks.holdsHints, nullptr);
}

} // namespace
