// The level scripts' "StartLock" in the demo level, on real Lua: it opens the lock puzzle with
// the script's range and limit, waits while the puzzle is up and returns the result once play
// resumes: false after giving up, true after a solve.
#include "app/game/GS_Interrupt.h"
#include "game/script/LuaManager.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/GuiPuzzleBoard.h"
#include "gui/menus/LockPuzzleMenu.h"
#include "gui/menus/MenuServices.h"
#include "tests/app/game/DemoGameTest.h"

#include <lua.hpp>

#include <string>

namespace {

class LockPuzzleScriptTest : public DemoGameTest {
protected:
    static LuaManager* Host() { return World::GetInstance()->GetLuaHost(); }
    static std::string Global(const char* name) {
        lua_State* state = Host()->GetState();
        lua_getglobal(state, name);
        const char* text = lua_isnil(state, -1)       ? "nil"
                           : lua_toboolean(state, -1) ? "true"
                                                      : "false";
        lua_pop(state, 1);
        return text;
    }
    // Frames until the menu on top is the lock puzzle (true) or the frames run out.
    bool FramesUntilLockPuzzle() {
        for (int i = 0; i < 20; ++i) {
            Frame();
            if (InterfaceManager::GetInstance()->GetTopMenuId() == LockPuzzleMenu::Id) return true;
        }
        return false;
    }
    void FramesUntilPlaying(GS_GamePlay& gameplay) {
        for (int i = 0; i < 40 && gameplay.GetHudMode() != GS_GamePlay::HudPlaying; ++i) Frame();
        Frame();
    }
};

} // namespace

TEST_F(LockPuzzleScriptTest, StartLockWaitsForThePuzzleAndReturnsItsResult) {
    ASSERT_GT(RunToPlay(), 0);
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(Host(), nullptr);
    ASSERT_TRUE(Host()->RunChunk("function Lock() lockResult = StartLock(3, 6, 20) end", "test"));

    Host()->StartThread(Host()->GetFunctionRef("Lock"));
    ASSERT_TRUE(FramesUntilLockPuzzle());
    EXPECT_EQ(gameplay->lockPuzzleMinMoves, 3);
    EXPECT_EQ(gameplay->lockPuzzleMaxMoves, 6);
    EXPECT_EQ(gameplay->lockPuzzleTries, 20);
    // The demo pack's move files are read with the page.
    const LockPuzzleMenu* menu = InterfaceManager::GetInstance()->Find<LockPuzzleMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetTable().size(), size_t(PuzzleData::SetCount));
    EXPECT_FALSE(menu->GetTable()[5].puzzles[0].blocks.empty());
    // The demo's page: the board with the puzzle's blocks right of the minimap, the counter and
    // the back button.
    const auto* board = dynamic_cast<const GuiPuzzleBoard*>(menu->GetElement(6));
    ASSERT_NE(board, nullptr);
    EXPECT_GT(board->GetPieceCount(), 0);
    EXPECT_EQ(board->GetCellSize(), 48.0f);
    EXPECT_EQ(board->GetRect().left + board->GetRect().right, 630.0f);
    EXPECT_EQ(menu->GetCounterText(), "Moves 0/20");
    ASSERT_NE(menu->GetCounterBox(), nullptr);
    const GuiElement* back = menu->GetElement(4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Menu::TextIdOf(back), Menu::BackButtonText);
    Frame();
    EXPECT_EQ(Global("lockResult"), "nil");

    // Giving up: the back key pops the puzzle; the script goes on with false.
    Game::backPressed = true;
    FramesUntilPlaying(*gameplay);
    EXPECT_FALSE(InterfaceManager::GetInstance()->IsMenuOpen());
    EXPECT_EQ(Global("lockResult"), "false");

    // A solve: the board sets the result and closes the menus.
    ASSERT_TRUE(Host()->RunChunk("lockResult = nil", "test"));
    Host()->StartThread(Host()->GetFunctionRef("Lock"));
    ASSERT_TRUE(FramesUntilLockPuzzle());
    MenuServices::Get().SetLockPuzzleSolved(true);
    InterfaceManager::GetInstance()->RequestCloseAll();
    FramesUntilPlaying(*gameplay);
    EXPECT_EQ(Global("lockResult"), "true");
}

// An interruption while the puzzle is on top abandons it: once play resumes, the board closes the
// menus at its next update and the script goes on with false.
TEST_F(LockPuzzleScriptTest, AnInterruptionAbandonsThePuzzle) {
    ASSERT_GT(RunToPlay(), 0);
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(Host()->RunChunk("function Lock() lockResult = StartLock(3, 6, 20) end", "test"));
    Host()->StartThread(Host()->GetFunctionRef("Lock"));
    ASSERT_TRUE(FramesUntilLockPuzzle());
    Frame();
    ASSERT_EQ(Global("lockResult"), "nil");

    game->Pause();
    game->OnContextRestored();
    FramesUntilPlaying(*gameplay);
    EXPECT_FALSE(GS_Interrupt::lockPuzzleInterrupted) << "the board took the interruption";
    EXPECT_FALSE(InterfaceManager::GetInstance()->IsMenuOpen());
    EXPECT_FALSE(gameplay->lockPuzzleSolved);
    EXPECT_EQ(Global("lockResult"), "false");
}
