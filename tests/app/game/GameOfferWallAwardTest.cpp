/*
 * An award reported by the offer wall stays pending until a frame of play adds it to the
 * inventory's cash and opens the popup that names the amount.
 */
#include "app/game/OfferWallAward.h"
#include "game/quests/Inventory.h"
#include "gui/menus/Popup.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

using GameOfferWallAwardTest = DemoGameplayTest;

TEST_F(GameOfferWallAwardTest, TheNextStepOfPlayCreditsAndShowsTheAward) {
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    const int32_t cashBefore = inventory->GetCash();
    OnOfferWallAward(50);
    ASSERT_TRUE(IsOfferWallAwardPending());
    Frame();
    EXPECT_FALSE(IsOfferWallAwardPending());
    EXPECT_EQ(inventory->GetCash(), cashBefore + 50);
    Popup* popup = Popup::GetInstance();
    EXPECT_TRUE(popup->IsVisible());
    // A result of 0 from rfind means that the text begins with "50 ".
    EXPECT_EQ(popup->GetText().rfind("50 ", 0), 0u) << popup->GetText();

    // A step under the award's popup credits a second award too, and only once.
    OnOfferWallAward(7);
    // Ten frames leave room for a repeated credit: 50 and 7 make 57, while paying the second award
    // twice would give 64.
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(inventory->GetCash(), cashBefore + 57);
    EXPECT_FALSE(IsOfferWallAwardPending());
}

} // namespace
