// The on-foot HUD's shortcut buttons on the built level: a tap on the first tab button or on the
// level button opens the product store over the game on that tab's page, and a tap on the
// promotion button asks the host for its promotion screen, once however often it is tapped
// while the host's screen comes up.
#include "app/game/GS_GamePlay.h"
#include "game/characters/PlayerController.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/ProductStoreMenu.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

// The buttons' points in HUD units (480 x 320).
constexpr int TabButtonX = 150, TabButtonY = 48;
constexpr int LevelButtonX = 18, LevelButtonY = 19;
constexpr int PromotionX = 400, PromotionY = 23;

int promotions = 0;
void CountPromotion() {
    ++promotions;
}

using GameDemoHudShortcutTest = DemoGameplayTest;

TEST_F(GameDemoHudShortcutTest, TheTabAndLevelButtonsOpenTheStoreOnTheirTabs) {
    struct Case {
        int x, y, kind;
    };
    for (const Case c : {Case{TabButtonX, TabButtonY, 1}, Case{LevelButtonX, LevelButtonY, 2}}) {
        ASSERT_FALSE(gameplay->IsStoreOpen()) << c.kind;
        Tap(c.x, c.y);
        Frame(); // the step after the finger came up reads the release
        ASSERT_TRUE(gameplay->IsStoreOpen()) << c.kind;
        const auto* store = InterfaceManager::GetInstance()->Find<ProductStoreMenu>();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetCurrentKind(), c.kind);
        gameplay->CloseInGameMenu();
        Frames(2);
    }
}

TEST_F(GameDemoHudShortcutTest, ThePromotionButtonAsksForTheHostsScreenOnce) {
    const auto installed = PlayerController::buttonHooks.launchPromotion;
    PlayerController::buttonHooks.launchPromotion = CountPromotion;
    promotions = 0;
    Frames(2);
    EXPECT_EQ(promotions, 0);
    Tap(PromotionX, PromotionY);
    Frame(); // the step after the finger came up reads the release
    EXPECT_EQ(promotions, 1);
    Tap(PromotionX, PromotionY); // the host's screen is still coming up
    Frame();
    EXPECT_EQ(promotions, 1);
    PlayerController::buttonHooks.launchPromotion = installed;
}

} // namespace
