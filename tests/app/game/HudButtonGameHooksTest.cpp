// The HUD buttons' hooks in the demo level: the host's back key reaches the player controller's
// button step, which opens the pause menu through the gameplay state; the game's stop takes the
// hooks out again.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/RaceDef.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/ProductStoreMenu.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

constexpr int32_t BackKey = 4;

class HudButtonGameHooksTest : public DemoGameTest {};

} // namespace

TEST_F(HudButtonGameHooksTest, TheBackKeyInPlayOpensThePauseMenu) {
    ASSERT_GT(RunToPlay(), 0);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_NE(PlayerController::GetInstance(), nullptr);
    ASSERT_FALSE(InterfaceManager::GetInstance()->IsMenuOpen());
    game->OnKeyUp(BackKey);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), PauseMenu::Id);
    EXPECT_EQ(dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())->GetHudMode(),
              GS_GamePlay::HudMenu);
    EXPECT_FALSE(Game::backPressed.load());
    GameStateStack::DestroyAll();
    bed.Stop();
    EXPECT_EQ(PlayerController::buttonHooks.takeBackKey, nullptr);
}

// What the gameplay state answers the controller: outside tutorial mode every control is
// allowed; in it each control waits for its script switch, the horse call too.
TEST_F(HudButtonGameHooksTest, TutorialSwitchesRaceFocusAndHorseCallComeFromTheGameplayState) {
    ASSERT_GT(RunToPlay(), 0);
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ASSERT_NE(gameplay, nullptr);
    const PlayerControllerHooks& h = PlayerController::hooks;
    const HudButtonHooks& b = PlayerController::buttonHooks;
    ASSERT_TRUE(h.stickAllowed && h.tutorialAllows && h.raceRunning && h.hasDialogue &&
                h.setFocus && h.focusEntity && b.horseCallsAllowed);
    const int32_t permissions[] = {
        PlayerController::FirePermission, PlayerController::WeaponPermission,
        PlayerController::ContextPermission, PlayerController::LockOnPermission,
        PlayerController::BoostPermission};
    gameplay->tutorialMode = 0;
    gameplay->controlSwitches.fill(0);
    EXPECT_TRUE(h.stickAllowed());
    EXPECT_TRUE(b.horseCallsAllowed());
    for (int32_t p : permissions) EXPECT_TRUE(h.tutorialAllows(p)) << p;

    gameplay->tutorialMode = 1;
    EXPECT_FALSE(h.stickAllowed());
    EXPECT_FALSE(b.horseCallsAllowed());
    for (int32_t p : permissions) EXPECT_FALSE(h.tutorialAllows(p)) << p;
    // The stick, roll, shoot, aim, horse and spur switches, in the scripts' order.
    const struct {
        size_t index;
        bool stick, fire, weapon, context, lockOn, horse, boost;
    } cases[] = {{0, true, false, false, false, false, false, false},
                 {1, false, false, false, true, false, false, false},
                 {2, false, true, false, false, false, false, false},
                 {3, false, false, true, false, true, false, false},
                 {4, false, false, false, false, false, true, false},
                 {5, false, false, false, false, false, false, true}};
    for (const auto& c : cases) {
        gameplay->controlSwitches.fill(0);
        gameplay->controlSwitches[c.index] = 1;
        EXPECT_EQ(h.stickAllowed(), c.stick) << c.index;
        EXPECT_EQ(h.tutorialAllows(PlayerController::FirePermission), c.fire) << c.index;
        EXPECT_EQ(h.tutorialAllows(PlayerController::WeaponPermission), c.weapon) << c.index;
        EXPECT_EQ(h.tutorialAllows(PlayerController::ContextPermission), c.context) << c.index;
        EXPECT_EQ(h.tutorialAllows(PlayerController::LockOnPermission), c.lockOn) << c.index;
        EXPECT_EQ(b.horseCallsAllowed(), c.horse) << c.index;
        EXPECT_EQ(h.tutorialAllows(PlayerController::BoostPermission), c.boost) << c.index;
    }
    // Only the stick's own tutorial page, shown in tutorial mode, hides the HUD's stick.
    ASSERT_NE(h.tutorialHidesStick, nullptr);
    const struct {
        uint8_t mode;
        bool showing;
        int32_t page;
        bool hidden;
    } pages[] = {
        {1, true, 0, true}, {1, true, 4, false}, {1, false, 0, false}, {0, true, 0, false}};
    for (const auto& p : pages) {
        gameplay->tutorialMode = p.mode;
        gameplay->tutorialShowing = p.showing;
        gameplay->tutorialPage = p.page;
        EXPECT_EQ(h.tutorialHidesStick(), p.hidden) << int(p.mode) << p.showing << p.page;
    }
    gameplay->tutorialShowing = false;
    gameplay->tutorialPage = -1;

    gameplay->tutorialMode = 0;
    gameplay->horseCallsAllowed = false;
    EXPECT_FALSE(b.horseCallsAllowed());

    ASSERT_NE(h.hardwarePadInput, nullptr);
    game->hardwarePadInUse = true;
    EXPECT_TRUE(h.hardwarePadInput());
    game->hardwarePadInUse = false;
    EXPECT_FALSE(h.hardwarePadInput());

    RaceDef::raceRunning = true;
    EXPECT_TRUE(h.raceRunning());
    RaceDef::raceRunning = false;
    EXPECT_FALSE(h.raceRunning());

    Entity* player = World::GetInstance()->GetPlayer();
    EXPECT_FALSE(h.hasDialogue(player));
    h.setFocus(player, 0x4cff0000u);
    EXPECT_EQ(gameplay->GetFocusTarget(), player);
    EXPECT_EQ(gameplay->GetFocusColour(), 0x4cff0000u);
    EXPECT_EQ(h.focusEntity(), player);
    h.setFocus(nullptr, 0x4cffffffu);
    EXPECT_EQ(gameplay->GetFocusTarget(), nullptr);

    // The player's death ends aim mode and the low-health sound, also when the killer was the
    // focus already (the target aimed at).
    PlayerController* controller = PlayerController::GetInstance();
    controller->aiming = true;
    controller->warningSound = 3;
    Player::hooks.setFocusTarget(player);
    EXPECT_EQ(gameplay->GetFocusTarget(), player);
    EXPECT_FALSE(controller->aiming);
    EXPECT_EQ(controller->warningSound, PlayerController::NoSound);
    controller->aiming = true;
    Player::hooks.setFocusTarget(player);
    EXPECT_FALSE(controller->aiming);
}

// The HUD's tab buttons open the in-game menu, the product store over the game, on their page;
// a second opening keeps the list and changes the page; closing clears the open flag.
TEST_F(HudButtonGameHooksTest, TabsOpenTheInGameStoreOnTheirPage) {
    ASSERT_GT(RunToPlay(), 0);
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ProductStoreMenu* store = InterfaceManager::GetInstance()->Find<ProductStoreMenu>();
    ASSERT_NE(store, nullptr);
    const HudButtonHooks& b = PlayerController::buttonHooks;
    ASSERT_TRUE(b.openInGameMenu && b.inGameMenuOpen && b.closeInGameMenu);
    const int32_t builds = store->GetBuildCount();
    EXPECT_FALSE(b.inGameMenuOpen());
    b.openInGameMenu(2);
    EXPECT_TRUE(gameplay->IsStoreOpen());
    EXPECT_TRUE(b.inGameMenuOpen());
    EXPECT_EQ(store->GetCurrentKind(), 2);
    EXPECT_EQ(store->GetBuildCount(), builds + 1);
    b.openInGameMenu(0);
    EXPECT_EQ(store->GetCurrentKind(), 0);
    EXPECT_EQ(store->GetBuildCount(), builds + 1);
    b.closeInGameMenu();
    EXPECT_FALSE(b.inGameMenuOpen());
}
