// The game's side of the player in the demo level: the level's start makes the level-up timer,
// the common progress keeps the player's record with the inventory's and adds the rested bonus
// only on the first load of a run, the level record carries the controller's camera, and the
// fire control's touch fires by itself only in the pointer touch-pad mode without a pad, and the
// controller's tutorials and hardware-controls question reach the gameplay state and the game.
#include "app/game/GS_GamePlay.h"
#include "app/game/TimerRegistry.h"
#include "engine/core/MemoryStream.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Inventory.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "tests/app/game/DemoGameTest.h"

#include <vector>

namespace {

constexpr int64_t ThreeDaysMs = 3 * 24 * 3600 * 1000LL;
// The fixed rested bonus of an absence of two days or more, truncated.
constexpr int32_t LongAbsenceBonus = 4895;

class PlayerGameHooksTest : public DemoGameTest {
protected:
    void Start() {
        ASSERT_GT(RunToPlay(), 0);
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
        inventory = Inventory::GetInstance();
        ASSERT_NE(inventory, nullptr);
    }

    Player* player = nullptr;
    Inventory* inventory = nullptr;
};

} // namespace

TEST_F(PlayerGameHooksTest, TheLevelsStartMakesTheLevelUpTimer) {
    Start();
    EXPECT_NE(TimerRegistry::GetInstance()->Find(Game::LevelUpTimer), nullptr);
}

TEST_F(PlayerGameHooksTest, TheCommonProgressKeepsThePlayerAndOnlyTheRunsFirstLoadAddsRest) {
    Start();
    player->experience = 42;
    player->bonusXpPool = 7;
    const int32_t coins = inventory->GetCoins() + 77;
    inventory->AddMoney(77, Inventory::Coins);
    game->SaveCommon();

    player->experience = 0;
    inventory->AddMoney(-77, Inventory::Coins);
    bed.clock.AdvanceMs(ThreeDaysMs);
    game->LoadCommon(); // the run loaded its common data when the level began
    EXPECT_EQ(player->experience, 42);
    EXPECT_EQ(player->bonusXpPool, 7);
    EXPECT_EQ(inventory->GetCoins(), coins);

    // A new run, three days later: its first load adds the bonus of a long absence.
    game->SaveCommon();
    Restart();
    bed.clock.AdvanceMs(ThreeDaysMs);
    Start();
    EXPECT_EQ(player->experience, 42);
    EXPECT_EQ(player->bonusXpPool, 7 + LongAbsenceBonus);
    EXPECT_EQ(inventory->GetCoins(), coins);
}

TEST_F(PlayerGameHooksTest, TheLevelRecordCarriesTheControllersCamera) {
    Start();
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    controller->outsideCamera = 0;
    MemoryStream out;
    ASSERT_EQ(player->Save(out), 1);
    const ByteBuffer& saved = out.GetBuffer();
    ASSERT_GT(saved.Size(), 1u);
    EXPECT_EQ(saved.Data()[0], 0);

    controller->outsideCamera = 1;
    MemoryStream in(saved.Data(), saved.Size(), PooledString());
    EXPECT_TRUE(player->Load(in));
    EXPECT_EQ(controller->outsideCamera, 0);
    // Without its byte the level record does not load.
    MemoryStream empty(saved.Data(), 0, PooledString());
    EXPECT_FALSE(player->Load(empty));
}

TEST_F(PlayerGameHooksTest, TheFireTouchFiresByItselfOnlyOnAPointerTouchPad) {
    Start();
    TouchManager* touches = TouchManager::GetInstance();
    ASSERT_NE(touches, nullptr);
    ASSERT_NE(Player::frameHooks.fireZoneTouched, nullptr);
    const TouchRect zone{10.0f, 10.0f, 40.0f, 40.0f};
    if (!touches->FindKeyZoneByKey(5)) touches->AddKeyZone(zone, 5);
    const TouchRect fire = touches->FindKeyZoneByKey(5)->rect;
    const int32_t inside[2] = {int32_t((fire.left + fire.right) / 2),
                               int32_t((fire.top + fire.bottom) / 2)};
    struct Case {
        bool pad;
        int32_t mode;
        bool touched;
        bool fires;
    } cases[] = {
        {false, 1, true, true},
        {true, 1, true, false},
        {false, 0, true, false},
        {false, 1, false, false},
    };
    for (const Case& c : cases) {
        touches->Reset();
        if (c.touched) touches->PushTouchDown(1, inside[0], inside[1]);
        touches->Update();
        game->hardwarePadInUse = c.pad;
        game->touchPadMode = c.mode;
        EXPECT_EQ(Player::frameHooks.fireZoneTouched(), c.fires)
            << c.pad << " " << c.mode << " " << c.touched;
    }
}

TEST_F(PlayerGameHooksTest, TheFireKeyHeldByATouchWithAHardwarePadKeepsAnAttackOutOfCombat) {
    Start();
    TouchManager* touches = TouchManager::GetInstance();
    InputState* input = InputState::GetInstance();
    ASSERT_NE(touches, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(Player::hooks.attackHeldOnPadTouch, nullptr);
    if (!touches->FindKeyZoneByKey(5))
        touches->AddKeyZone(TouchRect{10.0f, 10.0f, 40.0f, 40.0f}, 5);
    const TouchRect fire = touches->FindKeyZoneByKey(5)->rect;
    const int32_t inside[2] = {int32_t((fire.left + fire.right) / 2),
                               int32_t((fire.top + fire.bottom) / 2)};
    struct Case {
        bool pad;
        int32_t mode;
        bool keyDown, touched;
        bool held;
    } cases[] = {
        {true, 1, true, true, true},   {false, 1, true, true, false}, {true, 0, true, true, false},
        {true, 1, false, true, false}, {true, 1, true, false, false},
    };
    for (const Case& c : cases) {
        touches->Reset();
        if (c.touched) touches->PushTouchDown(1, inside[0], inside[1]);
        touches->Update();
        input->Clear();
        if (c.keyDown) input->SetKeyDown(InputState::FireKey);
        input->Update();
        game->hardwarePadInUse = c.pad;
        game->touchPadMode = c.mode;
        EXPECT_EQ(Player::hooks.attackHeldOnPadTouch(), c.held)
            << c.pad << " " << c.mode << " " << c.keyDown << " " << c.touched;
    }
}

TEST_F(PlayerGameHooksTest, TheControllersTutorialsAndHardwareControlsAreTheGameplayStates) {
    Start();
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(PlayerController::hooks.showTutorialOnce, nullptr);
    gameplay->tutorialsShown &= ~(1u << 11);
    PlayerController::hooks.showTutorialOnce(11);
    EXPECT_NE(gameplay->tutorialsShown & 1u << 11, 0u);
    EXPECT_EQ(gameplay->tutorialPage, 20) << "slot 11 shows entry 20";
    for (const bool pad : {true, false}) {
        game->hardwarePadInUse = pad;
        EXPECT_EQ(PlayerController::hooks.hardwareControls(), pad);
    }
}
