// The chests' hooks in the demo level: the lock puzzle opens through the gameplay state with the
// chest's settings, its success flag is the gameplay state's, and the game's stop takes the
// hooks out again.
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Interrupt.h"
#include "game/objects/Chest.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/LockPuzzleMenu.h"
#include "gui/menus/MenuServices.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

class ChestGameHooksTest : public DemoGameTest {};

} // namespace

TEST_F(ChestGameHooksTest, TheLockPuzzleOpensWithTheChestsSettingsAndItsFlagIsTheGameplayStates) {
    ASSERT_GT(RunToPlay(), 0);
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ASSERT_NE(gameplay, nullptr);
    const ChestGameHooks& hooks = Chest::gameHooks;
    ASSERT_TRUE(hooks.openLockPuzzle && hooks.isLockPuzzleSolved);

    EXPECT_TRUE(hooks.openLockPuzzle(9, 4, 3));
    EXPECT_EQ(gameplay->lockPuzzleMaxMoves, 9);
    EXPECT_EQ(gameplay->lockPuzzleMinMoves, 4);
    EXPECT_EQ(gameplay->lockPuzzleTries, 3);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), LockPuzzleMenu::Id);
    // The board reads the chest's settings and reports through the game's menu services.
    MenuServices& services = MenuServices::Get();
    const MenuServices::LockPuzzleSettings settings = services.GetLockPuzzleSettings();
    EXPECT_EQ(settings.setBoundA, 9);
    EXPECT_EQ(settings.setBoundB, 4);
    EXPECT_EQ(settings.moveLimit, 3);
    services.SetLockPuzzleSolved(true);
    EXPECT_TRUE(gameplay->lockPuzzleSolved);
    services.SetLockPuzzleSolved(false);
    GS_Interrupt::lockPuzzleInterrupted = true;
    EXPECT_TRUE(services.TakeLockPuzzleInterruption());
    EXPECT_FALSE(services.TakeLockPuzzleInterruption());

    EXPECT_FALSE(hooks.isLockPuzzleSolved());
    gameplay->lockPuzzleSolved = true;
    EXPECT_TRUE(hooks.isLockPuzzleSolved());
    // The next chest's puzzle starts unsolved.
    EXPECT_TRUE(hooks.openLockPuzzle(5, 2, 1));
    EXPECT_FALSE(hooks.isLockPuzzleSolved());

    GameStateStack::DestroyAll();
    EXPECT_FALSE(hooks.openLockPuzzle(9, 4, 3)) << "no gameplay state";
    EXPECT_FALSE(hooks.isLockPuzzleSolved());
    bed.Stop();
    EXPECT_EQ(Chest::gameHooks.openLockPuzzle, nullptr);
}
