// A level script's offer of a quest on the demo level, with the real script host: the script
// waits while the offer is open and gets the accepted flag once it closes.
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameQuestMenuServices.h"
#include "game/ai/AICharacter.h"
#include "game/objects/RaceDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/script/LuaManager.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/QuestOfferMenu.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/World.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the demo game to play, then offers a quest of its own through a Lua function started as a
// thread on the level's script host. ShowQuestInterface holds that thread while the offer menu is
// open, and the player's choice lets it go on and store the outcome in Lua globals, which the
// tests read back as text. Waiting tests alternate Frame, which steps the game and its menus, with
// UpdateThreads, which steps the script. The quest and its linker belong to the fixture while the
// game holds plain pointers to them, so these are released before the game is torn down.
class GameplayQuestOfferTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        menus = InterfaceManager::GetInstance();
        World* world = World::GetInstance();
        host = world ? world->GetLuaHost() : nullptr;
        ASSERT_TRUE(gameplay && menus && host);
        offer = menus->Find<QuestOfferMenu>();
        ASSERT_NE(offer, nullptr);
        // Quest and linker point at each other, so either can be reached from the other; one test
        // cuts the quest's side.
        quest.linker = &linker;
        linker.quest = &quest;
        linker.iterations = {{0, 0, 10, 50}};
        linker.cooldownEnds.resize(1);
        // The global answered is set only after ShowQuestInterface returns, so nil means the
        // script still waits. The answer alone could not be told apart so plainly, since a
        // declined offer gives false.
        ASSERT_TRUE(host->RunChunk("function OfferTheQuest()\n"
                                   "    answer = ShowQuestInterface(this)\n"
                                   "    answered = true\n"
                                   "end\n",
                                   "offer"));
    }
    void TearDown() override {
        // Both releases need the script host and the gameplay state, so they come before the base
        // class takes the game down.
        host->DropThreadsOf(&quest);
        gameplay->questPanelLinker = nullptr;
        DemoGameTest::TearDown();
    }
    // The script's global as tostring writes it.
    std::string Global(const char* name) {
        lua_State* state = host->GetState();
        lua_getglobal(state, "tostring");
        lua_getglobal(state, name);
        // The call takes the function and its argument off the stack and leaves one string, so a
        // single pop restores the stack.
        lua_call(state, 1, 1);
        // The text is copied before the pop, because Lua's pointer is only sure to hold while the
        // value is on the stack.
        std::string value = lua_tostring(state, -1);
        lua_pop(state, 1);
        return value;
    }
    // The script starts with the quest as its this and waits on the offer over a few steps.
    void StartOffer() {
        // The script passes this to ShowQuestInterface, so it must be set before the thread
        // starts.
        host->SetThis(&quest);
        ASSERT_EQ(host->StartThread(host->GetFunctionRef("OfferTheQuest")), LuaManager::Started);
        ASSERT_TRUE(gameplay->questPanelActive);
        ASSERT_EQ(gameplay->questPanelLinker, &linker);
        // Several rounds give the menu time to reach the top and show that stepping the thread
        // does not end its wait.
        for (int32_t i = 0; i < 3; ++i) {
            Frame();
            host->UpdateThreads();
        }
        ASSERT_EQ(menus->GetTopMenuId(), QuestOfferMenu::Id);
        ASSERT_EQ(Global("answered"), "nil");
    }

    // The back key declines the offer; the script hears of it within a few steps.
    void DeclineByBackKey() {
        Game::backPressed = true;
        // Stops as soon as the script has its answer; after three rounds without one the caller's
        // checks fail.
        for (int32_t i = 0; i < 3 && Global("answered") == "nil"; ++i) {
            Frame();
            host->UpdateThreads();
        }
    }

    GS_GamePlay* gameplay = nullptr;
    InterfaceManager* menus = nullptr;
    LuaManager* host = nullptr;
    QuestOfferMenu* offer = nullptr;
    QuestLinker linker;
    Quest quest;
};

TEST_F(GameplayQuestOfferTest, StartingTheOfferedQuestAnswersTheWaitingScriptWithTrue) {
    StartOffer();
    // Accepting resumes the script within this call, so its globals are read with no further step.
    offer->StartQuest();
    EXPECT_FALSE(gameplay->questPanelActive);
    EXPECT_EQ(Global("answered"), "true");
    EXPECT_EQ(Global("answer"), "true");
}

TEST_F(GameplayQuestOfferTest, TheBackKeyDeclinesAndTheScriptGetsFalse) {
    StartOffer();
    DeclineByBackKey();
    EXPECT_FALSE(gameplay->questPanelActive);
    EXPECT_EQ(Global("answered"), "true");
    EXPECT_EQ(Global("answer"), "false");
}

// A quest without a linker is offered too, and the script waits for the player's answer.
TEST_F(GameplayQuestOfferTest, AQuestWithoutALinkerIsOfferedAndTheScriptWaitsForItsAnswer) {
    // StartOffer is not used here because it insists on the fixture's linker being shown.
    quest.linker = nullptr;
    host->SetThis(&quest);
    ASSERT_EQ(host->StartThread(host->GetFunctionRef("OfferTheQuest")), LuaManager::Started);
    ASSERT_TRUE(gameplay->questPanelActive);
    // With no linker to show, questPanelActive is what tells that an offer is open.
    EXPECT_EQ(gameplay->questPanelLinker, nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        Frame();
        host->UpdateThreads();
    }
    EXPECT_EQ(menus->GetTopMenuId(), QuestOfferMenu::Id);
    EXPECT_EQ(Global("answered"), "nil") << "the wait goes on while the offer is open";
    DeclineByBackKey();
    EXPECT_FALSE(gameplay->questPanelActive);
    EXPECT_EQ(Global("answered"), "true");
    EXPECT_EQ(Global("answer"), "false");
}

TEST_F(GameplayQuestOfferTest, TheRunningQuestMayBeLeftOnlyWhenNothingHoldsThePlayerInIt) {
    struct Case {
        bool exitSwitch, panel, cinematic;
        int32_t raceStartMs;
        bool leave;
    };
    // The first row allows leaving and the others change one condition of it. A race countdown of
    // 1000 ms still allows it, while 1001 does not.
    const Case cases[] = {
        {true, false, false, 0, true},    {false, false, false, 0, false},
        {true, true, false, 0, false},    {true, false, true, 0, false},
        {true, false, false, 1000, true}, {true, false, false, 1001, false},
    };
    Minimap* minimap = Minimap::GetInstance();
    ASSERT_NE(minimap, nullptr);
    RaceDef race;
    const RaceDef* before = minimap->race;
    const bool ai = AICharacter::globalAiEnabled;
    GameQuestMenuServices services;
    for (const Case& c : cases) {
        gameplay->controlSwitches[11] = c.exitSwitch ? 1 : 0;
        gameplay->questPanelActive = c.panel;
        gameplay->cinematic = c.cinematic;
        // The AI switch is set opposite to the cinematic flag, so it is off in the cinematic row.
        AICharacter::globalAiEnabled = !c.cinematic;
        race.countdownMs = c.raceStartMs;
        minimap->race = &race;
        EXPECT_EQ(services.CanLeaveQuest(), c.leave)
            << c.exitSwitch << c.panel << c.cinematic << c.raceStartMs;
    }
    // The race is a local, so the minimap must get its former pointer back before the test ends.
    minimap->race = before;
    gameplay->cinematic = false;
    gameplay->questPanelActive = false;
    AICharacter::globalAiEnabled = ai;
}

} // namespace
