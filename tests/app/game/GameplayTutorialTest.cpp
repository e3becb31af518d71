// The tutorial prompts over the demo level with its real Lua host: a level script shows a prompt
// by name and waits for it, the gameplay state routes its steps to the prompt, and the prompts
// a once-slot showed stay shown across a restart.
#include "app/game/GS_Interrupt.h"
#include "engine/core/MemoryStream.h"
#include "game/characters/PlayerController.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/Interactible.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/script/LuaManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/GuiMapView.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/TutorialMenu.h"
#include "gui/menus/TutorialServices.h"
#include "tests/app/game/DemoGameTest.h"
#include "tools/lib/LayoutWriter.h"

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t PadKey = 8;

class GameplayTutorialTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        Attach();
    }
    void Attach() {
        gameplay = GS_GamePlay::GetInstance();
        InterfaceManager* menus = InterfaceManager::GetInstance();
        World* world = World::GetInstance();
        host = world ? world->GetLuaHost() : nullptr;
        ASSERT_TRUE(gameplay && menus && host);
        tutorial = menus->Find<TutorialMenu>();
        ASSERT_NE(tutorial, nullptr);
    }
    // Runs the script's call in a thread of its own that records when the call returned.
    void StartThread(const std::string& call) {
        ASSERT_TRUE(host->RunChunk("returned = false\n"
                                   "function Teach() " +
                                       call + " returned = true end",
                                   "tutorial"));
        host->StartThread(host->GetFunctionRef("Teach"));
    }
    bool Returned() {
        lua_State* state = host->GetState();
        lua_getglobal(state, "returned");
        const bool value = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return value;
    }
    bool Eval(const std::string& expression) {
        EXPECT_TRUE(host->RunChunk("value = " + expression, "eval"));
        lua_State* state = host->GetState();
        lua_getglobal(state, "value");
        const bool value = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return value;
    }

    GS_GamePlay* gameplay = nullptr;
    LuaManager* host = nullptr;
    TutorialMenu* tutorial = nullptr;
    // An item of the test's own; it outlives the game, which the tear-down stops.
    ItemDef bought;
};

} // namespace

TEST_F(GameplayTutorialTest, AScriptWaitsForThePadPromptUntilThePadIsUsed) {
    gameplay->CleanTutorials();
    StartThread("ShowTutorial('Tutorial_Pad')");
    Frame();
    ASSERT_TRUE(gameplay->tutorialShowing);
    EXPECT_EQ(tutorial->GetTop(), 0);
    EXPECT_TRUE(gameplay->tutorialKeepsPlaying);
    for (int32_t i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(gameplay->tutorialShowing);
    EXPECT_FALSE(Returned());
    EXPECT_FALSE(Eval("_IsTutorialFinished()"));

    InputState::GetInstance()->SetKeyDown(PadKey);
    Frame();
    InputState::GetInstance()->SetKeyUp(PadKey);
    EXPECT_FALSE(gameplay->tutorialShowing);
    EXPECT_EQ(tutorial->GetCount(), 0);
    Frame();
    EXPECT_TRUE(Returned());
}

TEST_F(GameplayTutorialTest, NamesAreComparedExactly) {
    gameplay->CleanTutorials();
    for (const char* name : {"tutorial_pad", "Tutorial_Pad ", "Tutorial", "NULl"}) {
        ASSERT_TRUE(host->RunChunk(std::string("_ShowTutorial('") + name + "')", "name"));
        EXPECT_FALSE(gameplay->tutorialShowing) << name;
        EXPECT_TRUE(Eval("_IsTutorialFinished()"));
    }
    ASSERT_TRUE(host->RunChunk("_ShowTutorial('NULL')", "name"));
    EXPECT_EQ(tutorial->GetTop(), 39);
    ASSERT_TRUE(host->RunChunk("CleanTutorials()", "clean"));
    EXPECT_TRUE(Eval("_IsTutorialFinished()"));
    EXPECT_EQ(tutorial->GetCount(), 0);
}

TEST_F(GameplayTutorialTest, APromptThatWaitedComesBackWithItsOwnControls) {
    gameplay->CleanTutorials();
    gameplay->ShowTutorial(25); // a plain prompt: the game stands still
    gameplay->ShowTutorial(0);  // the pad prompt over it keeps the controls running
    EXPECT_TRUE(gameplay->tutorialKeepsPlaying);
    InputState::GetInstance()->SetKeyDown(PadKey);
    Frame();
    InputState::GetInstance()->SetKeyUp(PadKey);
    EXPECT_TRUE(gameplay->tutorialShowing);
    EXPECT_EQ(tutorial->GetTop(), 25);
    EXPECT_EQ(gameplay->tutorialPage, 25);
    EXPECT_FALSE(gameplay->tutorialKeepsPlaying);
    // The key state of the closed prompt is forgotten.
    EXPECT_FALSE(InputState::GetInstance()->IsKeyDown(PadKey));
}

TEST_F(GameplayTutorialTest, ASlotShownOnceStaysShownAfterARestart) {
    gameplay->CleanTutorials();
    gameplay->tutorialsShown = 0;
    gameplay->ShowTutorialOnce(12);
    EXPECT_EQ(tutorial->GetTop(), 3);
    gameplay->CleanTutorials();
    game->SaveCommon();

    Restart();
    ASSERT_GT(RunToPlay(), 0);
    Attach();
    EXPECT_EQ(gameplay->tutorialsShown & 1u << 12, 1u << 12);
    gameplay->CleanTutorials();
    gameplay->ShowTutorialOnce(12);
    EXPECT_FALSE(gameplay->tutorialShowing);
}

TEST_F(GameplayTutorialTest, TheCoverAndUsePromptsReadTheOnFootHudLayout) {
    // The on-foot layout with the action button (record 14) and the pointers' bounds (77): the
    // bounds are (10, 20) and 200 x 150 in page units.
    GuiLevel* layout = GuiLevelManager::GetInstance()->GetLevel(PlayerController::OnFootLayout);
    ASSERT_NE(layout, nullptr);
    LayoutWriter writer;
    for (int32_t r = 0; r < 77; ++r) writer.Add(GuiLevel::FilledRectRecord, 0, 0);
    writer.Add(GuiLevel::FilledRectRecord, 20, 40);
    writer.SetWord(77, GuiLevel::WidthWord, 400);
    writer.SetWord(77, GuiLevel::HeightWord, 300);
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui.level"));
    ASSERT_TRUE(layout->Parse(stream, 1));
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    gameplay->CleanTutorials();
    // While cover is offered the cover prompt waits; once it is not, the prompt ends.
    layout->SetWord(14, GuiLevel::FrameWord, 86);
    gameplay->ShowTutorial(20);
    Frame();
    EXPECT_TRUE(gameplay->tutorialShowing);
    layout->SetWord(14, GuiLevel::FrameWord, 87);
    Frame();
    EXPECT_FALSE(gameplay->tutorialShowing);
    // The use prompt ends when the use icon goes, clearing its once-slot bit.
    gameplay->tutorialsShown = 1u << 12;
    gameplay->ShowTutorial(3);
    controller->interactIcon = PlayerController::NoIcon;
    Frame();
    EXPECT_FALSE(gameplay->tutorialShowing);
    EXPECT_EQ(gameplay->tutorialsShown & 1u << 12, 0u);
}

TEST_F(GameplayTutorialTest, TheTutorialsBuyAddsTheItemEvenWhenThePaymentIsRefused) {
    Inventory* inventory = Inventory::GetInstance();
    InventoryMenu* menu = InterfaceManager::GetInstance()->Find<InventoryMenu>();
    ASSERT_TRUE(inventory && menu);
    // An entry with a coin price, selected in the inventory menu (the demo's page has no item
    // list to take the selection from).
    bought.itemType = ItemDef::TypeUncategorised;
    bought.coinPrice = 40;
    inventory->AddEntry({&bought, 0});
    const auto& entries = inventory->GetEntries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Inventory::Entry& e) { return e.item == &bought; });
    ASSERT_NE(found, entries.end());
    menu->selection = int32_t(found - entries.begin());
    inventory->AddMoney(-inventory->GetCoins(), Inventory::Coins);
    inventory->AddMoney(39, Inventory::Coins);
    // The buy-ammunition prompt's close buys the selected entry: too dear, yet added.
    TutorialServices::Get().BuySelectedEntry(false);
    EXPECT_EQ(inventory->GetItemCount(&bought), 1);
    EXPECT_EQ(inventory->GetCoins(), 39);
    // With the money it is paid.
    inventory->AddMoney(1, Inventory::Coins);
    TutorialServices::Get().BuySelectedEntry(false);
    EXPECT_EQ(inventory->GetItemCount(&bought), 2);
    EXPECT_EQ(inventory->GetCoins(), 0);
    inventory->RemoveItem(&bought, 2);
}

TEST_F(GameplayTutorialTest, TheMapPromptsReachTheMapMenu) {
    MapMenu* map = InterfaceManager::GetInstance()->Find<MapMenu>();
    ASSERT_NE(map, nullptr);
    map->tutorialFlagA = map->tutorialFlagB = false;
    // Entering the map's prompt switches on both flags; the map's own update clears the first
    // again, so only the second stays after the prompt's one update.
    TutorialServices::Get().EnterMapTutorial();
    EXPECT_FALSE(map->tutorialFlagA);
    EXPECT_TRUE(map->tutorialFlagB);
    EXPECT_FALSE(map->IsMarkerTextShown());
    // The refreshes and the marker draw run on the map without a view of its own too.
    TutorialServices::Get().RefreshMap(true);
    TutorialServices::Get().FocusActiveQuest();
    TutorialServices::Get().DrawMapMarkers();
    EXPECT_FALSE(map->IsMarkerTextShown());
}

// The enter-quest prompts focus the map on the first quest that can be taken and start it from
// there: the giver's remote use runs (here its missing-weapon popup) and the map's route is on,
// so that the quest's script only makes its step current.
TEST_F(GameplayTutorialTest, TheEnterQuestPromptStartsTheFocusQuestFromTheMap) {
    MapMenu* map = InterfaceManager::GetInstance()->Find<MapMenu>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetMapView(), nullptr);
    // The level's own quests are held back, so that the test's quest is the first that can be
    // taken.
    std::vector<std::pair<Quest*, int32_t>> held;
    for (Quest* quest : Quest::quests.Items()) {
        held.emplace_back(quest, quest->state);
        quest->state = Quest::StateInactive;
    }
    Interactible giver;
    giver.LoadProperties();
    WeaponDef rifle;
    Quest hunt;
    hunt.type = Quest::TypeOffered;
    hunt.state = Quest::StateAvailable;
    hunt.mapIcon = 0;
    hunt.location = &giver;
    hunt.requiredWeapons = {&rifle};
    giver.LinkQuest(&hunt);
    map->SetRouteActive(false);

    TutorialServices::Get().FocusActiveQuest();
    EXPECT_TRUE(map->IsRouteActive());
    EXPECT_FALSE(map->GetMapView()->routeRequest) << "one request starts one quest";
    Popup* popup = Popup::GetInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible()) << "the giver's use asks for the weapon";

    // A plain recentre of the map starts nothing.
    map->SetRouteActive(false);
    map->GetMapView()->CenterOnActiveQuest();
    EXPECT_FALSE(map->IsRouteActive());
    map->SetRouteActive(false);
    popup->Close();
    for (const auto& [quest, state] : held) quest->state = state;
}

// After a lost context the game comes back on the pause menu, unless a tutorial that stops play
// is up: that one stays in front and play waits for it as before.
TEST_F(GameplayTutorialTest, TheRestoredContextPausesOnlyOverATutorialThatLetsPlayGoOn) {
    struct Case {
        int32_t prompt;
        bool paused;
    };
    for (const Case& c : {Case{25, false}, Case{0, true}}) {
        SCOPED_TRACE(c.prompt);
        gameplay->CleanTutorials();
        for (int32_t i = 0; i < 3; ++i) Frame();
        gameplay->ShowTutorial(c.prompt);
        ASSERT_TRUE(gameplay->tutorialShowing);
        ASSERT_EQ(gameplay->tutorialKeepsPlaying, c.paused);
        game->OnContextRestored();
        for (int32_t i = 0; i < 5; ++i) Frame();
        EXPECT_FALSE(GS_Interrupt::IsActive());
        EXPECT_EQ(gameplay->GetHudMode() == GS_GamePlay::HudMenu, c.paused);
        EXPECT_TRUE(gameplay->tutorialShowing);
    }
    // The pad prompt, done, leaves the pause menu in front.
    InputState::GetInstance()->SetKeyDown(PadKey);
    Frame();
    InputState::GetInstance()->SetKeyUp(PadKey);
    for (int32_t i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(gameplay->tutorialShowing);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), GS_Interrupt::PauseMenu);
}
