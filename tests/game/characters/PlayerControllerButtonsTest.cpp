// The HUD's buttons with scripted input: taps go into the real TouchManager, menus into the
// real InterfaceManager through the game's screens, and the gameplay state's side is recorded
// through the button hooks and the screens' menu opening.
#include "app/game/GameMenuScreens.h"
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/QuestLogMenu.h"
#include "sound/SoundManager.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A test pushes touches into the touch manager and steps it together with the controller, which
// turns a finished tap into a request. Requests come out through static hooks and the installed
// screens, and both write into one file-level record that the tests compare. The fixture therefore
// resets that record and sets the hooks before it makes the controller, and clears the hooks
// afterwards. Opening a menu by button is only recorded and does not change the menu stack, so
// tests that need a menu on top push it themselves.
constexpr int32_t StepMs = 40;
// Zone 2 is pause, 3 the map, 23 the bag, 24 the horse and 25 the promotion; the rest open tabs of
// the in-game menu.
constexpr int32_t ButtonZones[] = {2, 3, 16, 17, 18, 21, 22, 23, 24, 25};
constexpr float ZoneSize = 20.0f;

// Zone key k sits at x = 20 k, y 0 to 20: every zone its own square.
TouchRect ZoneRect(int32_t key) {
    const float left = float(key) * ZoneSize;
    return {left, 0.0f, left + ZoneSize - 1.0f, ZoneSize - 1.0f};
}

// What the gameplay state and the game were asked.
struct Recorded {
    std::vector<int32_t> menus;
    std::vector<int32_t> tabs;
    std::vector<int32_t> tracked;
    int32_t inGameMenuCloses = 0;
    int32_t promotions = 0;
    int32_t adsHidden = 0;
};
// The hooks are lambdas without captures, so what they report has to live at file level. The flags
// below are the answers the hooks give, set by each test.
Recorded recorded;
bool hint = false;
bool tutorial = false;
bool inGameMenu = false;
bool backKey = false;
bool menuKey = false;

// The gameplay state that would open the menu is recorded; the rest reaches the real menus.
class RecordingScreens : public GameMenuScreens {
public:
    // Only notes the id and does not pass it on, so after a button press the top menu is still the
    // one the test had put there.
    void OpenMenu(int32_t menuId) override { recorded.menus.push_back(menuId); }
};

class HorseCallingController : public PlayerController {
public:
    using PlayerController::PlayerController;
    // Stands in for the real call and keeps both arguments. It returns false, so for the caller no
    // horse has come.
    bool CallHorse(bool playCall, bool force) override {
        horseCalls.push_back({playCall, force});
        return false;
    }
    std::vector<std::pair<bool, bool>> horseCalls;
};

class PlayerControllerButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::SetApplication(&app, "PlayerControllerButtonsTest");
        app.SetStepTime(StepMs);
        for (int32_t key : ButtonZones) touches.AddKeyZone(ZoneRect(key), key);
        menus.AddMenu(std::make_unique<PauseMenu>());
        menus.AddMenu(std::make_unique<MapMenu>());
        menus.AddMenu(std::make_unique<InventoryMenu>());
        menus.AddMenu(std::make_unique<QuestLogMenu>());
        GameScreens::Install(std::make_unique<RecordingScreens>());
        recorded = {};
        hint = tutorial = inGameMenu = backKey = menuKey = false;
        HudButtonHooks& h = PlayerController::buttonHooks;
        h.gameplayExists = [] { return true; };
        h.hintShowing = [] { return hint; };
        h.tutorialMode = [] { return tutorial; };
        h.openInGameMenu = [](int32_t tab) { recorded.tabs.push_back(tab); };
        h.inGameMenuOpen = [] { return inGameMenu; };
        h.closeInGameMenu = [] { ++recorded.inGameMenuCloses; };
        // Reading the key also clears it, so one press is answered with true only once.
        h.takeBackKey = [] { return std::exchange(backKey, false); };
        h.takeMenuKey = [] { return std::exchange(menuKey, false); };
        h.launchPromotion = [] { ++recorded.promotions; };
        h.hideAdBanner = [] { ++recorded.adsHidden; };
        PlayerController::trackUiEvent = [](int32_t id) { recorded.tracked.push_back(id); };
        // Made last, when the menus, screens and hooks it relies on are in place.
        controller = std::make_unique<HorseCallingController>();
    }
    void TearDown() override {
        controller.reset();
        // Hooks and screens are static and would otherwise leak into the next test. The
        // application is a member of this fixture and has to be unregistered before it is
        // destroyed.
        PlayerController::buttonHooks = {};
        PlayerController::trackUiEvent = nullptr;
        GameScreens::Install(nullptr);
        System::SetApplication(nullptr, "");
    }
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            // Touches are updated first, so the controller sees the events pushed since the last
            // step within this step.
            touches.Update();
            controller->Update();
        }
    }
    // A touch down in the zone and up at (dx, dy) from the down point.
    void Tap(int32_t key, int32_t dx = 0, int32_t dy = 0) {
        const TouchRect rect = ZoneRect(key);
        const int32_t x = int32_t(rect.left) + 5;
        const int32_t y = 5;
        touches.PushTouchDown(0, x, y);
        Step();
        touches.PushTouchUp(0, x + dx, y + dy);
        Step(2);
    }
    // Makes the menu of that id the top one.
    void Show(int32_t id) {
        menus.RequestPush(id);
        menus.Update(StepMs);
        menus.Update(StepMs);
        ASSERT_EQ(menus.GetTopMenuId(), id);
    }
    InventoryMenu& Inventory() { return *menus.Find<InventoryMenu>(); }

    TestApplication app;
    TestClock clock;
    InputState input;
    TouchManager touches;
    InterfaceManager menus;
    std::unique_ptr<HorseCallingController> controller;
};

using Ids = std::vector<int32_t>;

TEST_F(PlayerControllerButtonsTest, TabButtonsOpenTheirTabOfTheInGameMenuAndTrackIt) {
    // Zones 22 and 16 are two buttons for the same tab and share its tracking id.
    struct Case {
        int32_t zone, tab, trackingId;
    } cases[] = {{21, 0, 11721}, {22, 1, 11722}, {16, 1, 11722}, {17, 2, 11723}, {18, 3, 11724}};
    for (const Case& c : cases) {
        recorded = {};
        Tap(c.zone);
        EXPECT_EQ(recorded.tabs, Ids{c.tab}) << c.zone;
        EXPECT_EQ(recorded.tracked, Ids{c.trackingId}) << c.zone;
        EXPECT_TRUE(recorded.menus.empty()) << c.zone;
    }
}

TEST_F(PlayerControllerButtonsTest, AReleaseOutsideItsZoneDoesNothing) {
    // Zone 16 alone takes a release anywhere: it is the badge of the list that grows.
    controller->horseCallAllowed = true;
    for (int32_t key : ButtonZones) {
        if (key == 16) continue;
        // Letting go 40 lower puts the release at y 45, well past the zone's edge at 19. The horse
        // is allowed beforehand, so its silence comes from the release and not from a missing
        // permission.
        Tap(key, 0, 40);
    }
    EXPECT_TRUE(recorded.tabs.empty());
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_TRUE(recorded.tracked.empty());
    EXPECT_EQ(recorded.promotions, 0);
    EXPECT_TRUE(controller->horseCalls.empty());
    Tap(16, 0, 40);
    EXPECT_EQ(recorded.tabs, Ids{1});
}

TEST_F(PlayerControllerButtonsTest, PauseMapBagAndHorseButtonsOfTheGameplayView) {
    controller->horseCallAllowed = true;
    Tap(2);
    EXPECT_EQ(recorded.menus, Ids{PauseMenu::Id});
    Tap(3);
    EXPECT_EQ(recorded.menus, (Ids{PauseMenu::Id, MapMenu::Id}));
    // The list holds only the map's id: the pause button pressed before it is not tracked.
    EXPECT_EQ(recorded.tracked, Ids{4260});
    Tap(23);
    EXPECT_EQ(recorded.menus.back(), InventoryMenu::Id);
    EXPECT_EQ(recorded.tracked, (Ids{4260, 4265}));
    // The bag button also selects the weapons tab and builds the list exactly once.
    EXPECT_EQ(Inventory().GetTab(), InventoryMenu::WeaponsTab);
    EXPECT_EQ(Inventory().listBuilds, 1);
    Tap(24);
    // The button asks for the call to be played and does not force the horse.
    EXPECT_EQ(controller->horseCalls, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(PlayerControllerButtonsTest, DuringAHintPauseAndMapAreDeadButBagAndHorseWork) {
    controller->horseCallAllowed = true;
    hint = true;
    Tap(2);
    Tap(3);
    EXPECT_TRUE(recorded.menus.empty());
    Tap(23);
    EXPECT_EQ(recorded.menus, Ids{InventoryMenu::Id});
    Tap(24);
    EXPECT_EQ(controller->horseCalls.size(), 1u);
}

TEST_F(PlayerControllerButtonsTest, TheHorseWaitsForItsPermissionAndFreeControls) {
    Tap(24); // not allowed by the gameplay state
    controller->horseCallAllowed = true;
    // The permission is given now, so the suspended controls alone hold the second tap back.
    controller->controlsSuspended = true;
    Tap(24);
    EXPECT_TRUE(controller->horseCalls.empty());
    controller->controlsSuspended = false;
    Tap(24);
    EXPECT_EQ(controller->horseCalls.size(), 1u);
}

TEST_F(PlayerControllerButtonsTest, TutorialModeKeepsTheBagShut) {
    tutorial = true;
    Tap(23);
    // The bag button takes a different path when a menu is on top, so the tutorial has to be
    // checked there as well.
    Show(PauseMenu::Id);
    Tap(23);
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_TRUE(recorded.tracked.empty());
}

TEST_F(PlayerControllerButtonsTest, TheHostKeysEachOpenThePauseMenuOnce) {
    // Both keys are set in the same step and each makes its own request, hence two entries. The
    // hooks clear the keys, so the next step adds none.
    backKey = menuKey = true;
    Step();
    EXPECT_EQ(recorded.menus, (Ids{PauseMenu::Id, PauseMenu::Id}));
    EXPECT_FALSE(backKey);
    EXPECT_FALSE(menuKey);
    Step();
    EXPECT_EQ(recorded.menus.size(), 2u);
}

TEST_F(PlayerControllerButtonsTest, WithoutTheGameplayStateTheButtonStepWaits) {
    // A hook that is not set counts as no gameplay state. The key press is then left untaken and
    // stays true.
    PlayerController::buttonHooks.gameplayExists = nullptr;
    backKey = true;
    Tap(2);
    Tap(3);
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_TRUE(backKey);
    Tap(21); // the menu shortcuts go on
    EXPECT_EQ(recorded.tabs, Ids{0});
}

TEST_F(PlayerControllerButtonsTest, WithoutTheGameScreensTheButtonsOpenNoMenu) {
    GameScreens::Install(nullptr);
    Show(PauseMenu::Id); // the controller no longer sees the stack
    // Set to zero after the pause menu is pushed, so only a build caused by the buttons can be
    // counted.
    Inventory().listBuilds = 0;
    Tap(2);
    Tap(3);
    Tap(23);
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_EQ(Inventory().listBuilds, 0);
    EXPECT_EQ(Inventory().GetTab(), InventoryMenu::BagTab);
    EXPECT_EQ(recorded.tracked, (Ids{4260, 4265})); // the map and the bag from the game view
    EXPECT_EQ(menus.GetTopMenuId(), PauseMenu::Id);
}

// On the inventory's first page or over an unrelated menu the button only hides the banner; on an
// inventory sub-page it asks for the pause menu. An open in-game menu is closed first. The
// inventory is then opened if nothing else is on top, but over an inventory sub-page closing is
// all that happens.
TEST_F(PlayerControllerButtonsTest, TheBagButtonInsideMenus) {
    struct Case {
        const char* name;
        int32_t top;
        int32_t inventoryPage;
        bool inGameMenu;
        Ids menus;
        Ids tracked;
        int32_t inGameMenuCloses;
        int32_t adsHidden;
        bool itemList;
    } cases[] = {
        {"over the pause menu", PauseMenu::Id, 0, false, {InventoryMenu::Id}, {4265}, 0, 0, true},
        {"over the map", MapMenu::Id, 0, false, {InventoryMenu::Id}, {4265}, 0, 0, true},
        {"inventory's first page", InventoryMenu::Id, 0, false, {}, {}, 0, 1, false},
        {"inventory's sub-page", InventoryMenu::Id, 2, false, {PauseMenu::Id}, {4265}, 0, 0, false},
        {"in-game menu alone",
         InterfaceManager::NoMenu,
         0,
         true,
         {InventoryMenu::Id},
         {4265},
         1,
         0,
         true},
        {"in-game menu over the inventory's sub-page",
         InventoryMenu::Id,
         2,
         true,
         {},
         {},
         1,
         0,
         false},
        {"another menu", QuestLogMenu::Id, 0, false, {}, {}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus.DoCloseAll();
        if (c.top != InterfaceManager::NoMenu) Show(c.top);
        // The page of a case is set through the tab, and the build count is cleared afterwards so
        // that only the button's own work is counted.
        Inventory().SetTab(c.inventoryPage);
        Inventory().listBuilds = 0;
        inGameMenu = c.inGameMenu;
        recorded = {};
        // The tap is done by hand because the controller's own update must not run here; the
        // handler is called once, after the update that brings the release.
        touches.PushTouchDown(0, int32_t(ZoneRect(23).left) + 5, 5);
        touches.Update();
        touches.PushTouchUp(0, int32_t(ZoneRect(23).left) + 5, 5);
        touches.Update();
        controller->HandleHudTouches(); // as a menu over the game does
        touches.Update();
        EXPECT_EQ(recorded.menus, c.menus);
        EXPECT_EQ(recorded.tracked, c.tracked);
        EXPECT_EQ(recorded.inGameMenuCloses, c.inGameMenuCloses);
        EXPECT_EQ(recorded.adsHidden, c.adsHidden);
        EXPECT_EQ(Inventory().listBuilds, c.itemList ? 1 : 0);
        if (c.itemList) {
            EXPECT_EQ(Inventory().GetTab(), InventoryMenu::WeaponsTab);
        }
    }
}

TEST_F(PlayerControllerButtonsTest, ThePromotionPausesTheGameTwoSecondsLaterWithoutBlocking) {
    // The test clock stands still unless told: a step that waited for it would never return.
    Tap(25);
    EXPECT_EQ(recorded.promotions, 1);
    EXPECT_TRUE(recorded.menus.empty());
    Tap(25); // a second press while the screen comes up is not a second launch
    EXPECT_EQ(recorded.promotions, 1);
    // The limit is met exactly: nothing happens 1999 ms after the press, and one more millisecond
    // opens the pause menu. Steps do not move this clock, so the taps before it cost no time.
    clock.AdvanceMs(1999);
    Step();
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_TRUE(recorded.tracked.empty());
    clock.AdvanceMs(1);
    Step();
    EXPECT_EQ(recorded.menus, Ids{PauseMenu::Id});
    EXPECT_EQ(recorded.tracked, Ids{14093});
    // The pause request is made once and not repeated while more time passes.
    clock.AdvanceMs(5000);
    Step(3);
    EXPECT_EQ(recorded.menus.size(), 1u);

    // A menu opened meanwhile stays; the use is still tracked.
    recorded = {};
    Tap(25);
    Show(MapMenu::Id);
    clock.AdvanceMs(2000);
    Step();
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_EQ(recorded.tracked, Ids{14093});
    EXPECT_EQ(recorded.promotions, 1);
}

TEST_F(PlayerControllerButtonsTest, PromotionsSwitchedOffIgnoreTheirButton) {
    controller->promotionsOff = true;
    Tap(25);
    // Waits longer than the two seconds, so a pause scheduled by mistake would have shown up.
    clock.AdvanceMs(3000);
    Step();
    EXPECT_EQ(recorded.promotions, 0);
    EXPECT_TRUE(recorded.menus.empty());
    EXPECT_TRUE(recorded.tracked.empty());
}

// A blink starts at 500 ms and loses 40 in each step, including the one that starts it. A
// countdown of 1020 falls to 980 in the first step, so after two steps the blink is at 420 and the
// countdown at 940. Falling to exactly 1000 also starts it. Both values stop at 0: a countdown of
// 60 goes to 20 and then 0, not -20.
TEST_F(PlayerControllerButtonsTest, ABadgeBlinksWhenItsCountdownPassesOneSecondWithNewItems) {
    // Two steps of 40 ms; a blink set in a step runs in that step already.
    struct Case {
        const char* name;
        int32_t countdown, newItems, blinkBefore;
        int32_t blinkAfter, countdownAfter;
    } cases[] = {
        {"crosses 1000", 1020, 1, 0, 420, 940},
        {"lands on 1000", 1040, 1, 0, 420, 960},
        {"nothing new", 1020, 0, 0, 0, 940},
        {"a running blink is not restarted", 1020, 1, 300, 220, 940},
        {"already below", 900, 1, 0, 0, 820},
        {"the blink and the countdown end at 0", 60, 1, 20, 0, 0},
    };
    for (const Case& c : cases) {
        for (int32_t badge = 0; badge < 2; ++badge) {
            SCOPED_TRACE(std::string(c.name) + (badge ? ", badge 2" : ", badge 1"));
            // A reference into the controller, so the values read after the steps are the ones it
            // has updated.
            PlayerController::TabBadge& b = controller->tabBadges[badge];
            b = {c.countdown, c.newItems, c.blinkBefore};
            Step(2);
            EXPECT_EQ(b.blinkMs, c.blinkAfter);
            EXPECT_EQ(b.countdownMs, c.countdownAfter);
        }
    }
    EXPECT_TRUE(recorded.tabs.empty());
}

TEST_F(PlayerControllerButtonsTest, TheHorseButtonWhileRidingCallsWithoutTheCallSound) {
    SoundManager sounds;
    PlayedSounds played(sounds);
    Player player;
    // Replaces the fixture's controller, which has no player, with one that knows whom to ask
    // about riding.
    controller = std::make_unique<HorseCallingController>(&player);
    controller->horseCallAllowed = true;
    Tap(24);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"sfx_mc_call_horse"});
    Player horse;
    player.ridden = &horse;
    played.Clear();
    Tap(24);
    EXPECT_TRUE(played.Labels().empty());
    // The second press is silent but still calls, so only the sound depends on riding.
    EXPECT_EQ(controller->horseCalls.size(), 2u);
    player.ridden = nullptr;
    Tap(2);
    EXPECT_EQ(played.Labels(), std::vector<std::string>{"sfx_ui_confirm"});
    // The controller holds a pointer to the local player, which is destroyed before TearDown runs,
    // so it has to go first.
    controller.reset();
}

TEST_F(PlayerControllerButtonsTest, TheGaugesShowHealthAndExperienceTowardTheNextLevel) {
    PlayerDef def;
    def.levels.levels = {{100, 0, 100.0f}, {200, 0, 0.0f}, {300, 0, 0.0f}};
    Player player;
    player.definition = &def;
    player.maxHealth = 100.0f;
    player.health = 60.0f;
    controller = std::make_unique<HorseCallingController>(&player);
    struct Case {
        int32_t level, experience, pool;
        float withPool, next;
    } cases[] = {
        {1, 150, 10, 170.0f, 200.0f},  // the pool counts twice
        {1, 150, 100, 200.0f, 200.0f}, // but not beyond the level's end
        {7, 250, 0, 250.0f, 300.0f},   // beyond the table: the last level's requirement
    };
    // The next level's requirement is the table entry at the player's level: level 1 gives 200,
    // and level 7 falls back to the last entry, 300. A pool of 10 adds 20 to the 150 points and
    // gives 170; a pool of 100 would give 350 and is held at 200.
    for (const Case& c : cases) {
        player.level = c.level;
        player.experience = c.experience;
        player.bonusXpPool = c.pool;
        // The gauges are refreshed by the controller's update, so a step is needed after the
        // player's values change.
        Step();
        EXPECT_EQ(controller->experienceGauge.value, float(c.experience)) << c.level;
        EXPECT_EQ(controller->experienceGauge.secondaryValue, c.withPool) << c.level;
        EXPECT_EQ(controller->experienceGauge.maxValue, c.next) << c.level;
    }
    EXPECT_EQ(controller->healthGauge.value, player.health);
    EXPECT_EQ(controller->healthGauge.maxValue, 100.0f);
    controller.reset();
}

} // namespace
