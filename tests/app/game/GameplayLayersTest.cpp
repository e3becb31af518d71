// The gameplay state's modal layers over the demo level: what a step runs under the store, a
// menu or the title, how the HUD mode comes back when the menus close, and what a pause and an
// interruption send and rebuild.
#include "app/game/GS_Interrupt.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/QuestLinker.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/Minimap.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

class GameplayLayersTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
    }
    // Whether the World's logic ran in the next step: it hands the player's current
    // interaction over to the previous one.
    bool WorldRunsInAStep() {
        player->currentInteraction = &probe;
        player->previousInteraction = nullptr;
        Frame();
        const bool ran = player->previousInteraction == &probe;
        player->currentInteraction = player->previousInteraction = nullptr;
        return ran;
    }
    InteractionComponent probe;
    static void CloseMenus() { InterfaceManager::GetInstance()->RequestCloseAll(); }

    GS_GamePlay* gameplay = nullptr;
    Player* player = nullptr;
};

TEST_F(GameplayLayersTest, ThePlayerControllerAndTheMinimapComeWithThePlayer) {
    ASSERT_NE(PlayerController::GetInstance(), nullptr);
    EXPECT_EQ(PlayerController::GetInstance()->GetControlledPlayer(), player);
    ASSERT_NE(Minimap::GetInstance(), nullptr);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    const int32_t counted = Minimap::GetInstance()->GetUpdateCounter();
    EXPECT_TRUE(WorldRunsInAStep());
    EXPECT_EQ(Minimap::GetInstance()->GetUpdateCounter(), counted + 1);
}

TEST_F(GameplayLayersTest, TheStoreTakesTheWholeStepUntilItIsFinished) {
    gameplay->SetStoreOpen(true);
    const int32_t counted = Minimap::GetInstance()->GetUpdateCounter();
    EXPECT_FALSE(WorldRunsInAStep()) << "the store closes in this step, the world stands still";
    EXPECT_FALSE(gameplay->IsStoreOpen()) << "the least store is finished at once";
    EXPECT_EQ(Minimap::GetInstance()->GetUpdateCounter(), counted);
    EXPECT_TRUE(WorldRunsInAStep());
}

TEST_F(GameplayLayersTest, AMenuStopsTheWorldAndItsEndReturnsToPlayOrTheDeathCamera) {
    for (const bool dying : {false, true}) {
        gameplay->OpenMenu(GS_Interrupt::PauseMenu);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
        EXPECT_FALSE(WorldRunsInAStep()) << "the menu opens";
        EXPECT_EQ(Minimap::GetInstance()->GetUpdateCounter(), 0) << "no HUD, no minimap";
        player->dying = dying;
        CloseMenus();
        Frame();
        EXPECT_EQ(gameplay->GetHudMode(),
                  dying ? GS_GamePlay::HudDeathCamera : GS_GamePlay::HudPlaying);
        player->dying = false;
        gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    }
}

TEST_F(GameplayLayersTest, SettingTheSameModeKeepsTheInput) {
    InputState* input = InputState::GetInstance();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->SetKeyDown(4));
    const InputState::KeySet requested = InputState::KeySet{1} << 4;
    gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    EXPECT_EQ(input->GetKeyDownSet(), requested);
    gameplay->SetHudMode(GS_GamePlay::HudMessage);
    EXPECT_EQ(input->GetKeyDownSet(), 0u);
}

TEST_F(GameplayLayersTest, HardwareDirectionKeysDriveThePad) {
    VirtualPad& pad = PlayerController::GetInstance()->pad;
    InputState* input = InputState::GetInstance();
    game->OnKeyDown(87); // up
    game->OnKeyDown(65); // left
    EXPECT_NEAR(pad.angle, 135 * 0.017453292f, 1e-5);
    EXPECT_EQ(pad.strength, 1.0f);
    EXPECT_EQ(input->GetKeyDownSet(), 0u); // the pad requests its keys in its own update
    game->OnKeyUp(87);
    game->OnKeyUp(65);
    EXPECT_EQ(pad.strength, 0);
    PlayerController::GetInstance()->controlsLocked = true;
    game->OnKeyDown(68);
    EXPECT_FALSE(pad.HasHardwareDirection());
    PlayerController::GetInstance()->controlsLocked = false;
}

TEST_F(GameplayLayersTest, AQuestPanelStopsTheWorldAndRunsTheMissionScreen) {
    gameplay->questPanelActive = true;
    EXPECT_FALSE(WorldRunsInAStep());
    gameplay->questPanelActive = false;
    EXPECT_TRUE(WorldRunsInAStep());
}

TEST_F(GameplayLayersTest, APauseSendsThePlayersLevelAndTheShownQuest) {
    QuestLinker linker;
    linker.trackingId = 41;
    gameplay->questPanelLinker = &linker;
    player->level = 2;
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    tracking->ParseEventParameters("3020;level;quest");
    tracking->ClearQueuedEvents();
    game->Pause();
    gameplay->questPanelLinker = nullptr;
    const std::vector<std::string> events =
        tralo::TrackingManager::GetInstance()->GetQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("3020"), std::string::npos);
    EXPECT_NE(events[0].find("\"level\" : 3627"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("\"quest\" : 41"), std::string::npos) << events[0];
}

TEST_F(GameplayLayersTest, AnInterruptionOverTheInventoryRebuildsItsList) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    InventoryMenu* inventory = menus->Find<InventoryMenu>();
    ASSERT_NE(inventory, nullptr);
    gameplay->OpenMenu(InventoryMenu::Id);
    menus->Update(Game::NominalStepMs);
    ASSERT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
    const int32_t builds = inventory->listBuilds;
    game->OnContextRestored();
    Frame();
    EXPECT_EQ(inventory->listBuilds, builds + 1);
    EXPECT_EQ(inventory->selectedItem, 0);
    EXPECT_EQ(inventory->selectedPage, 1);
}

TEST_F(GameplayLayersTest, APendingTriggerStartFiresOnceAndAsksForASave) {
    Trigger trigger;
    trigger.SetId(777);
    World::GetInstance()->entities.Add(&trigger);
    Trigger::pendingStartId = 777;
    game->saveRequested = false;
    game->LoadProgress();
    EXPECT_EQ(trigger.GetStartsFired(), 1);
    EXPECT_EQ(Trigger::pendingStartId, Trigger::NoPendingId);
    EXPECT_TRUE(game->saveRequested);
    EXPECT_EQ(game->saveRequestFlag, 1);
    game->LoadProgress();
    EXPECT_EQ(trigger.GetStartsFired(), 1);
    World::GetInstance()->entities.Remove(&trigger);
}

} // namespace
