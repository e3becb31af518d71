// The HUD buttons' hooks in the demo level: the host's back key reaches the player controller's
// button step, which opens the pause menu through the gameplay state; the game's stop takes the
// hooks out again.
#include "game/characters/PlayerController.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/PauseMenu.h"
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
    EXPECT_EQ(PlayerController::buttonHooks.openMenu, nullptr);
}
