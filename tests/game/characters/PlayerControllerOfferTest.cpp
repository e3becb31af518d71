// The inventory's quick-buy offer inside the controller's step: the offer's page over the HUD
// takes its button's touches from the HUD's zones and the low-health warning follows the
// offered heal.
#include "engine/core/MemoryStream.h"
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/InputState.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "tests/support/InstalledGameScreens.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestClock.h"
#include "tools/lib/LayoutWriter.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Step moves the test clock by this amount and SetUp gives the application the same step time, so
// code that reads either one sees 40 ms pass.
constexpr int32_t StepMs = 40;
// Word indices within a layout record, used by SetUp to give both scroll panels a size of 400 by
// 200.
constexpr int32_t PanelWidthWord = 5;
constexpr int32_t PanelHeightWord = 6;
// The offer's button is given this box; a HUD zone (the tab-1 menu button) lies under it.
constexpr TouchRect ButtonBox{0.0f, 0.0f, 100.0f, 20.0f};
// In these tests a tap on key 21's zone opens tab 0, and one on key 22's zone opens tab 1.
constexpr int32_t TabZoneKey = 21;
constexpr int32_t HealPrice = 10;

// The hook set in SetUp captures nothing, so it records here at file scope. SetUp clears the list,
// or the taps of one test would show up in the next.
std::vector<int32_t> openedTabs;

// Wires a real inventory, touch manager and world to one controller. A test lowers the player's
// health through Offer, sends touches through Tap, and then reads which side got them: openedTabs
// for the HUD, coins and health for the offer.
class PlayerControllerOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::SetApplication(&app, "PlayerControllerOfferTest");
        app.SetStepTime(StepMs);
        // The offer's layout: a panel with the icon, and a panel whose group takes the button.
        LayoutWriter writer;
        const size_t panel = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
        writer.SetWord(panel, PanelWidthWord, 400);
        writer.SetWord(panel, PanelHeightWord, 200);
        writer.Add(InterfaceLevel::SkippedRecord, 0, 0);
        writer.Add(InterfaceLevel::SpriteRecord, 0, 0);
        const size_t buttons = writer.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
        writer.SetWord(buttons, PanelWidthWord, 400);
        writer.SetWord(buttons, PanelHeightWord, 200);
        writer.Add(InterfaceLevel::GroupRecord, 0, 0);
        const std::vector<uint8_t> bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("offer.level"));
        // The vector must reach index QuickBuyLayout. Each slot gets a level object so that none
        // is null, but just the offer's own slot is parsed from the stream.
        menus.levels.resize(Inventory::QuickBuyLayout + 1);
        for (auto& level : menus.levels) level = std::make_unique<InterfaceLevel>();
        ASSERT_TRUE(menus.levels[Inventory::QuickBuyLayout]->Parse(stream));
        // Comes after the parse, so the popup is created with its layout already in place.
        inventory.CreatePopup();

        heal.itemType = ItemDef::TypeConsumable;
        heal.amount = 30;
        heal.coinPrice = HealPrice;
        inventory.RegisterItem(&heal);
        // Enough for the heal at 10 coins, so a purchase leaves 40.
        inventory.AddMoney(50, Inventory::Coins);
        // Full health at the start, so no offer comes up until a test asks for one.
        player.maxHealth = player.health = 100.0f;
        world.SetPlayer(&player);
        touches.AddKeyZone(ButtonBox, TabZoneKey);
        openedTabs.clear();
        PlayerController::buttonHooks.openInGameMenu = [](int32_t tab) {
            openedTabs.push_back(tab);
        };
        controller = std::make_unique<PlayerController>(&player);
    }
    void TearDown() override {
        // The controller holds a pointer to the player and goes first. The hooks are static, so
        // they are emptied here or the recording lambda would stay set for later tests.
        controller.reset();
        PlayerController::buttonHooks = {};
        world.SetPlayer(nullptr);
        System::SetApplication(nullptr, "");
    }
    // The order matters: time moves first, then the queued touches are handled, then the
    // controller acts on the result. A touch pushed before the call is therefore seen in its first
    // step.
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            clock.AdvanceMs(StepMs);
            touches.Update();
            controller->Update();
        }
    }
    // The offer is up; its button gets a box the test knows.
    void Offer() {
        // A tenth of the full health; the step that follows must put the heal up as the pending
        // item.
        player.health = 10.0f;
        Step();
        ASSERT_EQ(inventory.GetPendingItem(), &heal);
        // The inventory hands out its button as const, but the test has to move it. The cast gives
        // null if the button is of another type, which the next check catches.
        auto* button =
            const_cast<GuiButton*>(dynamic_cast<const GuiButton*>(inventory.GetBuyButton()));
        ASSERT_NE(button, nullptr);
        button->SetGeometry(ButtonBox.left, ButtonBox.top, ButtonBox.right, ButtonBox.bottom);
        // The box starts at 0, so its bottom of 20 is also its height.
        button->midH = ButtonBox.bottom;
        // Runs the controller once with the button in its new place before a test touches it.
        Step();
    }
    // One step with the finger down, then two after it lifts, because a key let go in one step may
    // be seen as up only in the next.
    void Tap(float x, float y) {
        touches.PushTouchDown(0, int32_t(x), int32_t(y));
        Step();
        touches.PushTouchUp(0, int32_t(x), int32_t(y));
        Step(2);
    }

    TestApplication app;
    TestClock clock;
    test_support::InstalledGameScreens screens;
    InterfaceManager menus;
    InputState input;
    TouchManager touches;
    World world;
    Player player;
    Inventory inventory;
    ItemDef heal;
    std::unique_ptr<PlayerController> controller;
};

// The baseline for the next test: the same point, (50, 10), reaches the menu zone when nothing
// lies over it.
TEST_F(PlayerControllerOfferTest, WithoutAnOfferTheZoneUnderThePageActs) {
    Step();
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);
    EXPECT_FALSE(controller->lowHealthWarning);
    Tap(50.0f, 10.0f);
    EXPECT_EQ(openedTabs, std::vector<int32_t>{0});
}

TEST_F(PlayerControllerOfferTest, TheOffersButtonTakesItsTouchFromTheHudAndBuysTheHeal) {
    Offer();
    EXPECT_TRUE(controller->lowHealthWarning) << "an offered heal is the low-health warning";
    touches.PushTouchDown(0, 50, 10);
    Step(2); // the key the touch went down on is let go in the next step
    EXPECT_FALSE(input.IsKeyDown(TabZoneKey)) << "the zone lets go of the offer's touch";
    touches.PushTouchUp(0, 50, 10);
    Step(2);
    EXPECT_TRUE(openedTabs.empty());
    // The price of 10 leaves 40 of the 50 coins, and the heal of 30 takes health from 10 to 40,
    // which also ends the warning.
    EXPECT_EQ(inventory.GetCoins(), 50 - HealPrice);
    EXPECT_FLOAT_EQ(player.health, 40.0f);
    EXPECT_EQ(inventory.GetPendingItem(), nullptr);
    EXPECT_FALSE(controller->lowHealthWarning);

    // With the offer over, the zone acts again.
    player.health = 100.0f;
    // The same point the offer claimed before. At full health no new offer comes up to take the
    // touch.
    Tap(50.0f, 10.0f);
    EXPECT_EQ(openedTabs, std::vector<int32_t>{0});
}

TEST_F(PlayerControllerOfferTest, ATouchElsewhereStillReachesTheHudWhileTheOfferWaits) {
    // This zone lies well clear of ButtonBox, so the offer has no claim on a touch in it.
    touches.AddKeyZone(TouchRect{300.0f, 200.0f, 400.0f, 300.0f}, 22);
    Offer();
    Tap(350.0f, 250.0f);
    EXPECT_EQ(openedTabs, std::vector<int32_t>{1});
    EXPECT_EQ(inventory.GetPendingItem(), &heal) << "the offer still waits";
    EXPECT_EQ(inventory.GetCoins(), 50);
}

} // namespace
