// The gameplay state's side of the quest result and level-up screens over the demo level: the
// services the screens reach, the follow-up prompt once no menu is open, and the level-up
// screen filled before its push.
#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/quests/QuestLinker.h"
#include "game/script/LuaManager.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/LevelUpMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ResultScreenServices.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/World.h"

namespace {

// Drives the running demo level through its singletons and checks when the gameplay state shows
// the result follow-up popup and the level-up screen. Set-up plays into the level and stops its
// Lua threads, so a test starts with no script holding a screen back. The tests then write the
// gameplay state's counters and request flags directly and either call the follow-up step
// themselves or let a frame run it. A request is a flag that stays set while something blocks it
// and drops once its screen is shown, so the tests check flag and screen together.
class GameplayResultScreensTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        ASSERT_NE(gameplay, nullptr);
        menus = InterfaceManager::GetInstance();
        ASSERT_NE(menus, nullptr);
        popup = Popup::GetInstance();
        ASSERT_NE(popup, nullptr);
        // The level's start script holds the level-up screen back: it is over here.
        World::GetInstance()->GetLuaHost()->StopAllThreads();
    }
    // The level's opening scene and its fade-in are over, as the prompt waits for both.
    void EndOpeningSceneAndFade() {
        gameplay->SetCinematic(false, false, false);
        // Fades advance with frames, so this steps until the fade reports its end; the cap of 50
        // turns a fade that never ends into a failed assertion instead of a hang.
        for (int frame = 0; frame < 50 && !gameplay->IsFadeFinished(); ++frame) Frame();
        ASSERT_TRUE(gameplay->IsFadeFinished());
    }
    void TearDown() override {
        // A test may hand the gameplay state a linker from its own stack. That object is gone by
        // now, so the pointer is dropped before the base tear-down can reach it.
        gameplay->questPanelLinker = nullptr;
        DemoGameTest::TearDown();
    }

    GS_GamePlay* gameplay = nullptr;
    InterfaceManager* menus = nullptr;
    Popup* popup = nullptr;
};

TEST_F(GameplayResultScreensTest, TheScreensReadTheQuestPanelAndThePlayer) {
    ResultScreenServices& services = ResultScreenServices::Get();
    QuestLinker linker;
    // The linker carries no quest; stopping with it is enough to give the services a result that
    // does not count as completed.
    gameplay->StopQuest(&linker, 1);
    EXPECT_EQ(services.GetCurrentLinker(), &linker);
    EXPECT_TRUE(services.HasQuestResult());
    EXPECT_FALSE(services.IsQuestCompleted());
    const PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    const auto* player = dynamic_cast<const Player*>(controller->GetControlledPlayer());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(services.GetPlayerLevel(), player->level);
    EXPECT_FLOAT_EQ(services.GetPlayerMaxHealth(), player->maxHealth);
    // Giving up answers the gameplay state: the panel goes, the prompt is asked for.
    services.OnQuestOfferClosed(false, false, false);
    // The request only raises the flag; a later follow-up step decides whether a popup opens.
    services.RequestFollowUpPopup();
    EXPECT_FALSE(gameplay->questPanelActive);
    EXPECT_TRUE(gameplay->followUpPopupRequested);
}

TEST_F(GameplayResultScreensTest, TheFollowUpPromptWaitsForTheMenusToClose) {
    EndOpeningSceneAndFade();
    // Three is odd, so with the odd-mission switch on a prompt is due, and only the open menu can
    // hold it back.
    gameplay->missionsCompleted = 3;
    gameplay->promptOnOddMissions = 1;
    gameplay->followUpPopupRequested = true;
    menus->RequestPush(LevelUpMenu::Id);
    // The push is only a request until the manager updates, so without this call no menu would be
    // open for the check below.
    menus->Update(40);
    gameplay->ShowResultFollowUp();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_TRUE(gameplay->followUpPopupRequested);
    menus->DoCloseAll();
    gameplay->ShowResultFollowUp();
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->GetKind(), Popup::KindPushNotifications);
    EXPECT_FALSE(gameplay->followUpPopupRequested);
    popup->Close();
}

TEST_F(GameplayResultScreensTest, TheFollowUpPromptWaitsForACinematicAndAFadeToEnd) {
    // Each case sets one blocker alone, so a popup that comes too early names the condition that
    // failed to hold it.
    struct Case {
        const char* holding;
        bool cinematic;
        int32_t fadeMs;
    } cases[] = {
        {"a cinematic", true, 0},
        {"a fade", false, 1000},
    };
    EndOpeningSceneAndFade();
    // One frame without a request shows that no popup is up already, which would spoil the first
    // case.
    Frame();
    ASSERT_FALSE(popup->IsVisible());
    for (const Case& c : cases) {
        gameplay->missionsCompleted = 3;
        gameplay->promptOnOddMissions = 1;
        // The shown prompt consumed the request of the case before, so it is raised anew in each
        // round.
        gameplay->followUpPopupRequested = true;
        if (c.cinematic) gameplay->SetCinematic(true, false, false);
        if (c.fadeMs > 0) gameplay->StartFade(GS_GamePlay::FadeIn, c.fadeMs, 1.0f);
        Frame();
        EXPECT_FALSE(popup->IsVisible()) << c.holding;
        EXPECT_TRUE(gameplay->followUpPopupRequested) << c.holding;
        if (c.cinematic) gameplay->SetCinematic(false, false, false);
        for (int frame = 0; frame < 50 && !gameplay->IsFadeFinished(); ++frame) Frame();
        // The loop may stop on the very frame that ends the fade, or not run at all, so one more
        // frame gives the prompt its turn.
        Frame();
        ASSERT_TRUE(popup->IsVisible()) << c.holding;
        EXPECT_EQ(popup->GetKind(), Popup::KindPushNotifications);
        EXPECT_FALSE(gameplay->followUpPopupRequested);
        popup->Close();
    }
}

TEST_F(GameplayResultScreensTest, EveryFourthQuestAsksForARatingInTheStockBuild) {
    EndOpeningSceneAndFade();
    // Both switches are on, but four is even: the odd-mission prompt does not apply and the
    // fourth-mission one does.
    gameplay->missionsCompleted = 4;
    gameplay->promptEveryFourthMission = 1;
    gameplay->promptOnOddMissions = 1;
    gameplay->followUpPopupRequested = true;
    gameplay->ShowResultFollowUp();
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->GetKind(), Popup::KindRate);
    popup->Close();
}

TEST_F(GameplayResultScreensTest, ALevelUpFillsTheScreenBeforeItsPush) {
    LevelUpMenu* screen = menus->Find<LevelUpMenu>();
    ASSERT_NE(screen, nullptr);
    // The count is compared with its value at the start, so fills from before the test do not
    // matter.
    const int32_t prepared = screen->prepared;
    auto* player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    ASSERT_NE(player, nullptr);
    // Levels count from zero: 2 is the third level, one short of the level that also asks for the
    // quest hint.
    player->level = 2;
    gameplay->questHintPending = 0;
    gameplay->SetLevelUpPending();
    Frame();
    EXPECT_EQ(screen->prepared, prepared + 1);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudLevelUp);
    EXPECT_EQ(gameplay->questHintPending, 0);
}

TEST_F(GameplayResultScreensTest, ALevelUpWaitsForTheCinematicAndTheScripts) {
    World* world = World::GetInstance();
    LuaManager* host = world ? world->GetLuaHost() : nullptr;
    ASSERT_NE(host, nullptr);
    // The global done is still nil, so the loop keeps yielding and the thread stays alive until
    // the test sets it.
    ASSERT_TRUE(host->RunChunk("function Busy() while not done do Wait(0) end end", "busy"));
    LevelUpMenu* screen = menus->Find<LevelUpMenu>();
    ASSERT_NE(screen, nullptr);
    const int32_t prepared = screen->prepared;
    gameplay->SetLevelUpPending();
    gameplay->cinematic = true;
    Frame();
    EXPECT_TRUE(gameplay->levelUpPending);
    // The cinematic ends before the thread starts, so in the next frame only the running script
    // can hold the screen back.
    gameplay->cinematic = false;
    ASSERT_EQ(host->StartThread(host->GetFunctionRef("Busy")), LuaManager::Started);
    Frame();
    EXPECT_TRUE(gameplay->levelUpPending);
    EXPECT_EQ(screen->prepared, prepared);
    EXPECT_NE(gameplay->GetHudMode(), GS_GamePlay::HudLevelUp);
    // Once the thread ends the screen follows; from the fourth level on it asks for the first
    // quest's hint as well.
    auto* player = dynamic_cast<Player*>(world->GetPlayer());
    ASSERT_NE(player, nullptr);
    player->level = 3;
    gameplay->questHintPending = 0;
    ASSERT_TRUE(host->RunChunk("done = true", "done"));
    // The thread must resume, see done and finish before the screen can come, so a few frames are
    // allowed. Stopping as soon as the pending flag drops keeps the count at exactly one fill.
    for (int32_t i = 0; i < 3 && gameplay->levelUpPending; ++i) Frame();
    EXPECT_FALSE(gameplay->levelUpPending);
    EXPECT_EQ(screen->prepared, prepared + 1);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudLevelUp);
    EXPECT_EQ(gameplay->questHintPending, 1);
}

} // namespace
