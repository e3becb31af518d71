// The gameplay state's modal layers over the demo level: what a step runs under the store, a
// menu or the title, how the HUD mode comes back when the menus close, and what a pause and an
// interruption send and rebuild.
#include "app/android/GlueState.h"
#include "app/game/GS_Interrupt.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/QuestLinker.h"
#include "game/script/EntityScriptHooks.h"
#include "game/script/LuaManager.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/VirtualPad.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "platform/AndroidLog.h"
#include "tests/app/game/DemoGameplayTest.h"

namespace {

// Drives the running demo level through the game's own entry points for keys, pauses and restored
// contexts, or by setting state on the gameplay object, then steps it with Frame or
// WorldRunsInAStep and reads the result from singletons such as Minimap, InputState and
// TouchManager. Some checks come straight after a call, with no step between, because the effect
// must already be there. State set by hand, such as the keyboard flag or an offered use, is put
// back by the test that changed it.
class GameplayLayersTest : public DemoGameplayTest {
protected:
    // This only asks for the close, so a test runs a Frame before it reads the HUD mode that
    // follows.
    static void CloseMenus() { InterfaceManager::GetInstance()->RequestCloseAll(); }
};

TEST_F(GameplayLayersTest, ThePlayerControllerAndTheMinimapComeWithThePlayer) {
    ASSERT_NE(PlayerController::GetInstance(), nullptr);
    EXPECT_EQ(PlayerController::GetInstance()->GetControlledPlayer(), player);
    ASSERT_NE(Minimap::GetInstance(), nullptr);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    // The fixture may already have run frames, so the test compares against a count taken now;
    // exactly one more means one minimap update per step.
    const int32_t counted = Minimap::GetInstance()->GetUpdateCounter();
    EXPECT_TRUE(WorldRunsInAStep());
    EXPECT_EQ(Minimap::GetInstance()->GetUpdateCounter(), counted + 1);
}

TEST_F(GameplayLayersTest, TheStoreTakesTheWholeStepUntilItIsFinished) {
    gameplay->SetStoreOpen(true);
    // The count is taken with the store already open, so an unchanged value afterwards shows that
    // the HUD stood still along with the world.
    const int32_t counted = Minimap::GetInstance()->GetUpdateCounter();
    EXPECT_FALSE(WorldRunsInAStep()) << "the open store takes the step";
    EXPECT_TRUE(gameplay->IsStoreOpen()) << "the store runs until it is finished";
    EXPECT_EQ(Minimap::GetInstance()->GetUpdateCounter(), counted);
    // A step does not end the store by itself; this call does, and the next step reaches the world
    // again.
    gameplay->CloseInGameMenu();
    EXPECT_TRUE(WorldRunsInAStep());
}

TEST_F(GameplayLayersTest, AMenuStopsTheWorldAndItsEndReturnsToPlayOrTheDeathCamera) {
    // Both ways back from a menu are tried: with dying false the closed menu gives HudPlaying,
    // with dying true HudDeathCamera.
    for (const bool dying : {false, true}) {
        gameplay->OpenMenu(GS_Interrupt::PauseMenu);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
        EXPECT_FALSE(WorldRunsInAStep()) << "the menu opens";
        // Unlike under the store, where the counter keeps its value, here it reads 0.
        EXPECT_EQ(Minimap::GetInstance()->GetUpdateCounter(), 0) << "no HUD, no minimap";
        // The flag changes only after the menu's step, so it is the closing of the menu that has
        // to take it into account.
        player->dying = dying;
        CloseMenus();
        Frame();
        EXPECT_EQ(gameplay->GetHudMode(),
                  dying ? GS_GamePlay::HudDeathCamera : GS_GamePlay::HudPlaying);
        player->dying = false;
        // The second round ends in the death camera mode, so play is set again by hand.
        gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    }
}

TEST_F(GameplayLayersTest, SettingTheSameModeKeepsTheInput) {
    InputState* input = InputState::GetInstance();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->SetKeyDown(4));
    // Key 4 is bit 4 of the set, the value 16. Setting HudPlaying while already in it must leave
    // that bit alone, while a real change to HudMessage empties the set.
    const InputState::KeySet requested = InputState::KeySet{1} << 4;
    gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    EXPECT_EQ(input->GetKeyDownSet(), requested);
    gameplay->SetHudMode(GS_GamePlay::HudMessage);
    EXPECT_EQ(input->GetKeyDownSet(), 0u);
}

TEST_F(GameplayLayersTest, WeaponKeysAreKeysUnlessTheModifierIsHeld) {
    InputState* input = InputState::GetInstance();
    // The key-up set has one bit for each key, so key 6 is the value 64.
    constexpr uint64_t NextWeaponBit = uint64_t(1) << 6;
    game->OnKeyDown(308);
    game->OnKeyUp(310); // cycles the weapon box instead
    EXPECT_EQ(input->GetKeyUpSet() & NextWeaponBit, 0u);
    // The modifier has to be released before 310 is tried again; the same key-up then sets the bit
    // it left clear a moment ago. No step runs in between, so the set is read as the key handlers
    // left it.
    game->OnKeyUp(308);
    game->OnKeyUp(310);
    EXPECT_NE(input->GetKeyUpSet() & NextWeaponBit, 0u);
}

TEST_F(GameplayLayersTest, TheActionAndDismountKeysFollowTheKeyboardAndTheOfferedUse) {
    InputState* input = InputState::GetInstance();
    PlayerController* controller = PlayerController::GetInstance();
    constexpr uint64_t UseBit = uint64_t(1) << 7;
    // Each row gives a key, the two conditions it meets and whether the use key must come out. For
    // {305, true, false, true} the keyboard flag is 1 and nothing is offered, and bit 7 (128) must
    // be in the key-up set.
    struct Case {
        int key;
        bool keyboard, offered, use;
    } cases[] = {
        {304, false, true, true},   // an offered use takes the action key
        {304, false, false, false}, // on foot, nothing to use: no key
        {305, true, false, true},   // on foot with the keyboard: the use key
        {305, false, false, false}, {1004, true, false, true},
    };
    for (const Case& c : cases) {
        glueKeyboardEnabled.store(c.keyboard ? 1 : 0);
        controller->interactionOffered = c.offered;
        // Without this the bit set by the first row would still be there for the second, which
        // expects none.
        input->Clear();
        game->OnKeyUp(c.key);
        EXPECT_EQ((input->GetKeyUpSet() & UseBit) != 0, c.use) << c.key << " " << c.keyboard;
    }
    // The keyboard flag does not belong to the game under test, so leaving it at 1 would change
    // how keys act in later tests.
    glueKeyboardEnabled.store(0);
    controller->interactionOffered = false;
}

TEST_F(GameplayLayersTest, WithTheKeyboardKey28OpensThePauseMenu) {
    game->OnKeyUp(28);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    glueKeyboardEnabled.store(1);
    // The same key-up that did nothing with the flag at 0 now opens the menu within the call; no
    // frame is needed before the mode is read.
    game->OnKeyUp(28);
    glueKeyboardEnabled.store(0);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudMenu);
}

TEST_F(GameplayLayersTest, TheActionKeySkipsACinematicWhenNothingCanBeUsed) {
    // No use is offered here, so the action key falls through to the cinematic and ends it within
    // the key-up call. The cinematicNoFastForward flag is still expected to be set afterwards.
    gameplay->SetCinematic(true, true, false);
    game->OnKeyUp(304);
    EXPECT_FALSE(gameplay->cinematic);
    EXPECT_TRUE(gameplay->cinematicNoFastForward);
}

TEST_F(GameplayLayersTest, HardwareDirectionKeysDriveThePad) {
    VirtualPad& pad = PlayerController::GetInstance()->pad;
    InputState* input = InputState::GetInstance();
    game->OnKeyDown(87); // up
    game->OnKeyDown(65); // left
    // Up is 90 degrees and left is 180, so both together point midway at 135, about 2.356 radians.
    // The strength stays 1 on the diagonal and does not grow to 1.414.
    EXPECT_NEAR(pad.angle, 135 * 0.017453292f, 1e-5);
    EXPECT_EQ(pad.strength, 1.0f);
    EXPECT_EQ(input->GetKeyDownSet(), 0u); // the pad requests its keys in its own update
    game->OnKeyUp(87);
    game->OnKeyUp(65);
    EXPECT_EQ(pad.strength, 0);
    // With the controls locked a pressed direction key must not even be noted as a direction.
    PlayerController::GetInstance()->controlsLocked = true;
    game->OnKeyDown(68);
    EXPECT_FALSE(pad.HasHardwareDirection());
    PlayerController::GetInstance()->controlsLocked = false;
}

TEST_F(GameplayLayersTest, AQuestPanelStopsTheWorldAndRunsTheMissionScreen) {
    // The flag alone is enough to take the step from the world: no linker is set, and clearing the
    // flag lets the world run again.
    gameplay->questPanelActive = true;
    EXPECT_FALSE(WorldRunsInAStep());
    gameplay->questPanelActive = false;
    EXPECT_TRUE(WorldRunsInAStep());
}

TEST_F(GameplayLayersTest, APauseSendsThePlayersLevelAndTheShownQuest) {
    QuestLinker linker;
    // A value other than zero is needed, since a zero uses up no parameter name and the quest
    // would not appear under its own.
    linker.trackingId = 41;
    gameplay->questPanelLinker = &linker;
    player->level = 2;
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    // Names the values of event 3020 in order, so the checks below can look for them by name.
    tracking->ParseEventParameters("3020;level;quest");
    // Drops what was queued on the way into play, so that the one event left is the one the pause
    // sends.
    tracking->ClearQueuedEvents();
    game->Pause();
    // The linker is a local, so the game must let go of it before the test returns.
    gameplay->questPanelLinker = nullptr;
    const std::vector<std::string> events =
        tralo::TrackingManager::GetInstance()->GetQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("3020"), std::string::npos);
    // The level is sent with 3625 added: 2 + 3625 = 3627.
    EXPECT_NE(events[0].find("\"level\" : 3627"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("\"quest\" : 41"), std::string::npos) << events[0];
}

TEST_F(GameplayLayersTest, AnInterruptionOverTheInventoryRebuildsItsList) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    InventoryMenu* inventory = menus->Find<InventoryMenu>();
    ASSERT_NE(inventory, nullptr);
    gameplay->OpenMenu(InventoryMenu::Id);
    // Updates the menus alone, so that the inventory is on top and its opening build is already
    // counted before the interruption.
    menus->Update(Game::NominalStepMs);
    ASSERT_EQ(menus->GetTopMenuId(), InventoryMenu::Id);
    const int32_t builds = inventory->listBuilds;
    game->OnContextRestored();
    Frame();
    EXPECT_EQ(inventory->listBuilds, builds + 1);
    // The first card is taken as the selection in the next update.
    EXPECT_EQ(inventory->GetSelectedIndex(), InventoryMenu::NoSelection);
}

// The player controller keeps its HUD's touch zones while the gameplay state is covered and comes
// back: an interruption neither re-enables the stick that locked controls switched off nor leaves
// a second copy of a zone; a touch on a button still presses its key afterwards.
TEST_F(GameplayLayersTest, AnInterruptionOverPlayLeavesTheHudZonesAsTheControllerSetThem) {
    TouchManager* touches = TouchManager::GetInstance();
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    // This goes through the setter, which also switches off the stick's touch zone; the assertion
    // below makes sure of that before the interruption.
    controller->SetControlsLocked(true);
    const TouchKeyZone* stick = touches->FindKeyZoneByKey(VirtualPad::PadZoneKey);
    ASSERT_NE(stick, nullptr);
    ASSERT_FALSE(stick->enabled);
    // A button of the on-foot layout other than the stick.
    int32_t buttonKey = -1;
    // Takes the first key other than the stick's that has a zone; -1 remains when there is none,
    // and the assertion below then stops the test.
    for (int32_t key = 0; key < InputState::KeyCount && buttonKey < 0; ++key)
        if (key != VirtualPad::PadZoneKey && touches->FindKeyZoneByKey(key)) buttonKey = key;
    ASSERT_GE(buttonKey, 0);
    const size_t zones = touches->GetKeyZoneCount();

    game->OnContextRestored();
    ASSERT_TRUE(GS_Interrupt::IsActive());
    // The limit makes an interruption that never ends fail the next assertion instead of hanging
    // the test.
    for (int frames = 0; GS_Interrupt::IsActive() && frames < MaxFrames; ++frames) Frame();
    ASSERT_EQ(GameStateStack::GetCurrent(), gameplay);
    // Gives the uncovered gameplay state a step of its own before its zones are counted.
    Frame();
    EXPECT_EQ(touches->GetKeyZoneCount(), zones);
    // The zone is looked up again, so the check reads the one registered now and not a pointer
    // from before the interruption.
    stick = touches->FindKeyZoneByKey(VirtualPad::PadZoneKey);
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->enabled) << "the controls stay locked";

    const TouchKeyZone* zone = touches->FindKeyZoneByKey(buttonKey);
    ASSERT_NE(zone, nullptr);
    const TouchRect button = zone->rect;
    // The touch goes to the middle of the button: edges at 100 and 140 give 120. It is queued
    // here, handled by the touch manager's update and visible as a held key after the input's
    // update, so the two updates must keep this order.
    touches->PushTouchDown(0, int32_t((button.left + button.right) * 0.5f),
                           int32_t((button.top + button.bottom) * 0.5f));
    touches->Update();
    InputState* input = InputState::GetInstance();
    input->Update();
    EXPECT_TRUE(input->IsKeyDown(buttonKey));
}

// A trip trigger whose level record gave it the level name and the arrival id.
class TripTrigger : public Trigger {
public:
    // onStart, when given, is the Lua source of its "OnStart" handler.
    TripTrigger(const char* level, int32_t arrival, const char* onStart = nullptr) {
        // These are static because SetName is given their addresses, which must stay valid after
        // the constructor returns.
        static const PooledString shape("TriggerShape"), size("Size"), trip("EnableTripMode"),
            levelKey("LevelToLoad"), arrivalKey("tripTrigger"), onStartKey("OnStart");
        // The level property stores the address of this member and not a copy of the text, so the
        // name has to live in the trigger itself.
        levelName = PooledString(level);
        properties = std::make_shared<EntityPropertyArray>();
        if (onStart) *Add(onStartKey, EntityPropertyType::Text).GetText(0) = onStart;
        Int(shape, ShapeVolume);
        Add(size, EntityPropertyType::Vector).GetVector(0)->v[0] = 1.0f;
        Int(trip, 1);
        Add(levelKey, EntityPropertyType::IntLabel).GetPair(0)->label[1] = &levelName;
        Int(arrivalKey, arrival);
        // This comes last because it reads the properties filled in above.
        LoadProperties();
    }

private:
    // Adds a named property with room for one value, so index 0 is the only valid one. Callers
    // fill it in the same statement, before another Add grows the array.
    EntityProperty& Add(const PooledString& name, EntityPropertyType type) {
        EntityProperty& property = properties->emplace_back();
        property.Allocate(uint8_t(type), 1);
        property.SetName(&name);
        return property;
    }
    void Int(const PooledString& name, int32_t value) {
        Add(name, EntityPropertyType::Int).GetScalar(0)->i = value;
    }
    PooledString levelName;
};

TEST_F(GameplayLayersTest, AnArrivalStartsItsTripTriggerOnceAndAsksForASave) {
    // The trigger's handler runs in the level's Lua host (ids name the handlers: "X0_G").
    TripTrigger trigger("a04", 777, "function X0_G() arrivals = (arrivals or 0) + 1 end");
    // The same id as the trigger's; this match is what makes the load of the progress start it.
    Trigger::PendingArrivalId = 777;
    game->saveRequested = false;
    game->saveRequestFlag = 0;
    game->LoadProgress();
    const std::vector<EntityScriptHooks::FiredEvent> started = {{Trigger::OnStartEvent, nullptr}};
    EXPECT_EQ(trigger.GetHooks()->GetFired(), started);
    LuaManager* host = World::GetInstance()->GetLuaHost();
    ASSERT_NE(host, nullptr);
    // An unset global counts as 0, so a single run of the handler leaves 1; the Lua assert makes
    // the chunk fail for any other count.
    EXPECT_TRUE(host->RunChunk("assert(arrivals == 1)", "arrivals"));
    EXPECT_EQ(Trigger::PendingArrivalId, Trigger::NoArrivalId);
    EXPECT_TRUE(game->saveRequested);
    EXPECT_EQ(game->saveRequestFlag, 1);
    // The pending id was used up by the first load, so a second load must fire nothing more.
    game->LoadProgress();
    EXPECT_EQ(trigger.GetHooks()->GetFired(), started);
}

TEST_F(GameplayLayersTest, ATripToALevelNameThatLeavesTheGameFolderIsRefusedBeforeTheSave) {
    for (const char* name : {"../a04", "/data/a04"}) {
        TripTrigger trigger(name, 5);
        game->saveRequested = false;
        // Cleared for each name, so that a refusal logged for the first cannot pass for the
        // second.
        AndroidLogClearCapture();
        Trigger::TripToLevel(name);
        EXPECT_FALSE(game->saveRequested) << name;
        EXPECT_EQ(Trigger::PendingArrivalId, Trigger::NoArrivalId) << name;
        EXPECT_EQ(GameStateStack::GetPending(), nullptr) << name;
        bool logged = false;
        for (const AndroidLogLine& line : AndroidLogCapture())
            logged = logged || line.text.find("refused") != std::string::npos;
        EXPECT_TRUE(logged) << name;
        // A level change that was only put off would show itself in this step.
        Frame();
        EXPECT_EQ(GS_GamePlay::GetInstance(), gameplay) << name;
    }
}

// In plain play the display turns only while the product store is open (or a menu or the
// popup is up).
TEST_F(GameplayLayersTest, TheDisplayTurnsInPlayOnlyUnderTheStoreAMenuOrThePopup) {
    EXPECT_FALSE(game->CanRotate());
    gameplay->SetStoreOpen(true);
    EXPECT_TRUE(game->CanRotate());
    // The store is closed before the menu opens, so that the menu alone accounts for the second
    // permission to turn.
    gameplay->SetStoreOpen(false);
    gameplay->OpenMenu(GS_Interrupt::PauseMenu);
    Frame();
    EXPECT_TRUE(game->CanRotate());
}

} // namespace
