/*
 * Boots a whole game through GameTestBed, with a scripted host and clock, and checks what exists
 * after Start and what is gone after Stop. Host values must be set before Start, because the
 * language choice is made during it. The state that is current afterwards shows the result: the
 * continue state for a known or saved language, the language menu for an unknown one. A probe
 * state reads the singleton list from its destructor, which shows the order in which shutdown
 * takes things down. The remaining tests check the language mapping, the step timing and the
 * defaults without a game.
 */
#include "app/game/GS_Continue.h"
#include "app/game/GS_SelectLanguage.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "app/game/TimerRegistry.h"
#include "engine/core/EventManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/TextTable.h"
#include "game/quests/AchievementManager.h"
#include "gui/GuiLevelManager.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/LoadingScreen.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "gui/TouchManager.h"
#include "gui/menus/Popup.h"
#include "online/tracking/TrackingManager.h"
#include "render/effects/TextureManager.h"
#include "social/sharing/SNSManager.h"
#include "sound/SoundManager.h"
#include "store/IAPCatalogue.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

namespace {

// Whether every singleton of the start-up exists.
std::vector<const void*> Singletons() {
    // Each call reads the pointers afresh, so the same list serves for "all there" after Start and
    // "all null" after Stop. A vector kept from before Stop would still hold the old addresses.
    return {TouchManager::GetInstance(),
            InputState::GetInstance(),
            GuiLevelManager::GetInstance(),
            TextRenderer::GetInstance(),
            TextTable::GetInstance(),
            EventManager::GetInstance(),
            IAPCatalogue::GetInstance(),
            LoadingScreen::GetInstance(),
            SNSManager::GetInstance(),
            TimerRegistry::GetInstance(),
            SoundManager::GetInstance(),
            SpriteBank::GetInstance(),
            InterfaceManager::GetInstance(),
            HudNotificationQueue::GetInstance(),
            Popup::GetInstance()};
}

TEST(GameStartTest, InitCreatesTheSingletonsAndEntersTheContinueState) {
    GameTestBed bed;
    // Set before Start, since the launch event checked below is already queued when Start returns.
    bed.host.launchedFromPush = 1;
    Game& game = bed.Start();
    for (const void* singleton : Singletons()) EXPECT_NE(singleton, nullptr);

    EXPECT_EQ(SNSManager::GetInstance()->GetPlaceholder(0), "%s");
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    ASSERT_NE(tracking, nullptr);
    EXPECT_STREQ(tracking->GetGameVersion(), "1.0.3");
    auto events = tracking->GetQueuedEvents();
    // An assertion rather than an expectation, because events[0] is read next and an empty queue
    // would make that an invalid access.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"type\" : 4225"), std::string::npos);
    EXPECT_NE(events[0].find(": 14226"), std::string::npos);
    EXPECT_NE(TimerRegistry::GetInstance()->Find("playTimeSession"), nullptr);
    EXPECT_TRUE(EventManager::GetInstance()->ListenerCount(1) == 1);

    EXPECT_TRUE(TextureManager::GetInstance()->IsDeferredUpload());
    EXPECT_TRUE(SoundManager::GetInstance()->IsInitialised());
    // Ids run from 1, not 0. Id 17 is checked as well, so a bank that answers true for every id
    // would fail.
    for (int i = 1; i <= 16; ++i) EXPECT_TRUE(SpriteBank::GetInstance()->IsLoaded(i)) << i;
    EXPECT_FALSE(SpriteBank::GetInstance()->IsLoaded(17));
    EXPECT_EQ(SpriteBank::GetInstance()->GetEntryName(16), "font_levelup");
    EXPECT_TRUE(IsSpriteBatchReady());
    EXPECT_TRUE(InterfaceManager::GetInstance()->AreLevelsLoaded());
    EXPECT_TRUE(HudNotificationQueue::GetInstance()->HasPage());
    EXPECT_TRUE(Popup::GetInstance()->HasPage());
    EXPECT_EQ(TextRenderer::GetInstance()->GetFontGroup(), 0);

    // Host language 0 is English; the settings are written and the continue state runs.
    EXPECT_TRUE(game.IsLanguageKnown());
    EXPECT_EQ(game.language, 0);
    EXPECT_TRUE(game.IsSettingsSaveValid());
    EXPECT_NE(dynamic_cast<GS_Continue*>(GameStateStack::GetCurrent()), nullptr);

    bed.Stop();
    // Singletons() is called again here, because these must be the pointers after shutdown.
    for (const void* singleton : Singletons()) EXPECT_EQ(singleton, nullptr);
    EXPECT_EQ(GameStateStack::GetCurrent(), nullptr);
    EXPECT_EQ(TextureManager::PeekInstance(), nullptr);
    EXPECT_FALSE(IsSpriteBatchReady());
    // The tracking manager outlives the game.
    EXPECT_NE(tralo::TrackingManager::GetInstance(), nullptr);
}

// Sees, when the stack deletes it, which singletons are still there.
class ShutdownProbe : public GameState {
public:
    // The vector belongs to the test and is only borrowed, so it must still exist when the stack
    // deletes the probe.
    explicit ShutdownProbe(std::vector<const void*>* seen) : seen(seen) {}
    // Records the list at the moment of deletion. If shutdown deleted a listed singleton before
    // the states, its entry would be null here.
    ~ShutdownProbe() override { *seen = Singletons(); }
    void Enter() override {}
    void Leave() override {}
    void Update() override {}
    void Render() override {}
    std::vector<const void*>* seen;
};

TEST(GameStartTest, ShutdownDeletesTheStatesBeforeTheSingletonsTheyUse) {
    GameTestBed bed;
    bed.Start();
    // No pointer is kept: the object is reached through GetInstance, and the shutdown deletes it,
    // as the null check after Stop shows.
    new AchievementManager();
    // Declared after bed and so destroyed before it. The explicit Stop below makes the probe write
    // while the vector is still alive.
    std::vector<const void*> seen;
    GameStateStack::ChangeState(new ShutdownProbe(&seen));
    bed.Stop();
    EXPECT_EQ(AchievementManager::GetInstance(), nullptr);
    // Proves that the probe was deleted at all; with an empty vector the loop below would pass
    // without checking anything.
    ASSERT_FALSE(seen.empty());
    for (const void* singleton : seen) EXPECT_NE(singleton, nullptr);
}

TEST(GameStartTest, UnknownHostLanguageOpensTheLanguageMenu) {
    GameTestBed bed;
    // Outside the host codes 0 to 9 that have a game language, so the lookup gives -1 and the
    // language stays at 0.
    bed.host.phoneLanguage = 12;
    Game& game = bed.Start();
    EXPECT_FALSE(game.IsLanguageKnown());
    EXPECT_EQ(game.language, 0);
    EXPECT_NE(dynamic_cast<GS_SelectLanguage*>(GameStateStack::GetCurrent()), nullptr);
    // No settings are written until a language is chosen.
    EXPECT_FALSE(game.IsSettingsSaveValid());
    // The state is current straight after Start, but its menu is checked only once a frame has
    // run.
    bed.clock.AdvanceMs(40);
    game.Tick();
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), GS_SelectLanguage::LanguageMenu);
}

TEST(GameStartTest, HostLanguageCodesMapToGameLanguages) {
    // The index is the host's code and the value the game's language. The two orders differ in two
    // swapped pairs: 3 with 4, and 7 with 8.
    const int expected[10] = {0, 1, 2, 4, 3, 5, 6, 8, 7, 9};
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(Game::LanguageFromHostCode(code), expected[code]) << code;
    // The codes just outside both ends of the table give -1 instead of reading past it.
    EXPECT_EQ(Game::LanguageFromHostCode(-1), -1);
    EXPECT_EQ(Game::LanguageFromHostCode(10), -1);
    // LanguageCode takes the game's number, not the host's: "es" is game language 4, which the
    // host reports as code 3.
    EXPECT_STREQ(Game::LanguageCode(4), "es");
    EXPECT_STREQ(Game::LanguageCode(7), "zh-Hans");
    EXPECT_EQ(Game::LanguageCode(10), nullptr);
}

TEST(GameStartTest, SavedSettingsChooseTheLanguageWithoutAskingTheHost) {
    GameTestBed bed;
    {
        // The reference lives in its own block because Stop ends this game; the second Start uses
        // the same bed and so finds the saved settings.
        Game& first = bed.Start();
        first.language = 7;
        first.SaveSettings();
        bed.Stop();
    }
    // Host code 3 would give language 4, so the 7 expected below can only come from the saved
    // settings.
    bed.host.phoneLanguage = 3;
    Game& game = bed.Start();
    EXPECT_EQ(game.language, 7);
    EXPECT_EQ(TextRenderer::GetInstance()->GetFontGroup(), 7);
    EXPECT_NE(dynamic_cast<GS_Continue*>(GameStateStack::GetCurrent()), nullptr);
}

TEST(GameStartTest, SteppingUpdatesThePlayTimeAndTheTracking) {
    GameTestBed bed;
    Game& game = bed.Start();
    game.Tick();
    NamedTimer* playTime = TimerRegistry::GetInstance()->Find("playTimeSession");
    // The first frame runs three steps, all of the frame's step length (32 ms).
    EXPECT_NEAR(playTime->GetElapsed(), 3 * 0.032f, 1e-5f);
    // The same three steps counted in whole milliseconds: 3 x 32 = 96.
    EXPECT_EQ(game.GetTotalLogicMs(), 96);
}

TEST(GameStartTest, DeviceSpecificNamesAndScreenClasses) {
    // No game is started in this test, so each call must cope without one and give its default.
    EXPECT_EQ(MakeDeviceSpecificName("hud"), "hud");
    EXPECT_EQ(AimOverlayScale(), 1.0f); // no screen class yet
    EXPECT_STREQ(GetGameVersion(), "1.0.3");
    EXPECT_FALSE(IsLargeScreen()); // no renderer
}

} // namespace
