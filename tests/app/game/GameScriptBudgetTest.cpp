// Hostile script threads in the demo level, driven by Game frames: each World step gives all
// scripts together one budget, the hostile thread ends within it, and play and the level's own
// scripts go on.
#include "app/game/GS_GamePlay.h"
#include "game/script/LuaManager.h"
#include "platform/AndroidLog.h"
#include "tests/app/game/DemoGameTest.h"

#include <lua.hpp>

#include <string>

namespace {

class GameScriptBudgetTest : public DemoGameTest {
protected:
    static LuaManager* Host() { return World::GetInstance()->GetLuaHost(); }
    static double Number(const char* name) {
        lua_State* state = Host()->GetState();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
    static size_t SpentLines() {
        size_t count = 0;
        for (const AndroidLogLine& line : AndroidLogCapture())
            if (line.text.find("past the step's budget") != std::string::npos) ++count;
        return count;
    }
};

} // namespace

TEST_F(GameScriptBudgetTest, AHostileThreadEndsInEachStepAndPlayGoesOn) {
    ASSERT_GT(RunToPlay(), 0);
    ASSERT_NE(Host(), nullptr);
    const bool levelScriptsRan = Host()->AnyThreadActive();
    ASSERT_TRUE(Host()->RunChunk("function steady() while true do ticks = (ticks or 0) + 1 "
                                 "Wait(0) end end "
                                 "function hog() local t = {} while true do t[#t % 64 + 1] = "
                                 "string.rep('x', 64) end end",
                                 "test"));
    const int32_t steady = Host()->GetFunctionRef("steady");
    Host()->StartThread(steady);
    const int32_t hog = Host()->GetFunctionRef("hog");
    AndroidLogClearCapture();
    constexpr int Frames = 10;
    const ScriptLimits& limits = Host()->GetBounds().GetLimits();
    for (int i = 0; i < Frames; ++i) {
        // Started between frames, the hog runs in the next step, after the steady thread.
        Host()->StartThread(hog);
        Frame();
        EXPECT_FALSE(Host()->IsFunctionRunning(hog)) << i;
        EXPECT_LE(Host()->GetBounds().GetExecuted(),
                  uint64_t(limits.instructionBudget) + ScriptBounds::HookInterval)
            << i;
    }
    EXPECT_EQ(SpentLines(), size_t(Frames));
    EXPECT_NE(dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()), nullptr);
    EXPECT_GE(Number("ticks"), double(Frames));
    EXPECT_TRUE(Host()->IsFunctionRunning(steady));
    EXPECT_TRUE(levelScriptsRan);
}
