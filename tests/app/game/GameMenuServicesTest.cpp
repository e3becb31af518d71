#include "app/game/GameMenuServices.h"
#include "app/android/GlueState.h"
#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/PauseMenu.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

// The menus' senders through the game's services, read back from the tracking queue as JSON
// (jsoncpp keeps no member order, so the text is not compared).
class InterfaceTrackingTest : public ::testing::Test {
protected:
    InterfaceTrackingTest() {
        manager.ParseEventParameters(
            "2696;action|13715;context;channel|13717;answer;source|13718;answer");
        MenuServices::Install(std::make_unique<GameMenuServices>());
    }
    ~InterfaceTrackingTest() override { MenuServices::Install(nullptr); }
    Json::Value Last() const {
        const auto events = manager.GetQueuedEvents();
        Json::Value root;
        if (events.empty()) return root;
        std::istringstream text(events.back());
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, text, &root, &errors)) << errors;
        return root;
    }

    struct Folder {
        TempDir dir;
        Folder() { SetApplicationPath(dir.Path()); }
        ~Folder() { SetApplicationPath(""); }
    } folder;
    TestClock clock{1700000000, 42};
    tralo::TrackingManager manager{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};
};

TEST_F(InterfaceTrackingTest, EachSenderFillsItsTypesKeysInOrder) {
    struct Case {
        std::function<void()> send;
        int32_t type;
        std::map<std::string, int32_t> data; // besides "ver"
    } cases[] = {
        {[] { SendMenuTrackingEvent(4275); }, 2696, {{"action", 4275}}},
        {[] { SendRatePromptEvent(14089); }, 13718, {{"answer", 14089}}},
        {[] { SendShareEvent(7, 13760); }, 13715, {{"context", 7}, {"channel", 13760}}},
        // A zero context leaves its key to the channel; the second key stays absent.
        {[] { SendShareEvent(0, 13761); }, 13715, {{"context", 13761}}},
        {[] { SendNotificationPromptEvent(14100); }, 13717, {{"answer", 14100}, {"source", 16418}}},
    };
    for (const Case& c : cases) {
        c.send();
        const Json::Value event = Last();
        EXPECT_EQ(event["type"].asInt(), c.type);
        std::map<std::string, int32_t> data;
        for (const std::string& key : event["data"].getMemberNames())
            if (key != "ver") data[key] = event["data"][key].asInt();
        EXPECT_EQ(data, c.data) << c.type;
        EXPECT_EQ(event["data"]["ver"].asString(), "1.0.3");
    }
}

TEST_F(InterfaceTrackingTest, SurplusValuesStartAgainAtTheFirstKey) {
    // With one key the second value starts again at the first and takes it over.
    manager.ParseEventParameters("13715;only");
    SendShareEvent(5, 6);
    const Json::Value data = Last()["data"];
    EXPECT_EQ(data.getMemberNames(), (Json::Value::Members{"only", "ver"}));
    EXPECT_EQ(data["only"].asInt(), 6);
}

// Level names come from the texts: one that leaves the game's folder starts nothing.
TEST(GameMenuServicesTest, OnlyLevelNamesInsideTheGameFolderChangeTheLevel) {
    GameMenuServices services;
    for (const char* refused : {"/data/a04", "../a04", "levels/../../a04", "", "\\a04"}) {
        services.StartLevel(refused);
        EXPECT_EQ(GameStateStack::GetCurrent(), nullptr) << refused;
    }
    services.StartLevel("a04");
    const auto* change = dynamic_cast<GS_ChangeLevel*>(GameStateStack::GetCurrent());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetPath(), "levels/a04.bquarn");
    GameStateStack::DestroyAll();
    GameStateStack::Reset();
}

// The started game installs its services for the menus: the settings, the one-shot back key
// and the banner flag reach the Game.
TEST(GameMenuServicesTest, TheStartedGameAnswersTheMenus) {
    struct HidingHost : RecordingHost {
        void HideAds() override { ++hides; }
        int32_t hides = 0;
    };
    GameTestBed bed;
    HidingHost host;
    SetHostCallHandler(&host);
    Game& game = bed.Start();
    MenuServices& services = MenuServices::Get();
    ASSERT_NE(dynamic_cast<GameMenuServices*>(&services), nullptr);

    // Languages 6 to 9 have their own HUD layout; the others share layout 0.
    for (auto [language, layout] : {std::pair{6, 6}, {9, 9}, {5, 0}, {10, 0}, {-1, 0}}) {
        services.SetHudLayout(language);
        EXPECT_EQ(game.GetHudLayout(), layout) << language;
    }
    services.SetLanguageSetting(4);
    EXPECT_EQ(game.language, 4);
    services.SetMusicVolume(37);
    services.SetSoundVolume(12);
    EXPECT_EQ(services.GetMusicVolume(), 37);
    EXPECT_EQ(services.GetSoundVolume(), 12);

    Game::backPressed = true;
    EXPECT_TRUE(services.TakeBackRequest());
    EXPECT_FALSE(services.TakeBackRequest());
    EXPECT_FALSE(Game::backPressed);

    GS_GamePlay::adBannerShown = true;
    services.HideAdBanner();
    services.HideAdBanner(); // once hidden, the host is not asked again
    EXPECT_FALSE(GS_GamePlay::adBannerShown);
    EXPECT_EQ(host.hides, 1);
    bed.Stop();
    SetHostCallHandler(&bed.host);
    EXPECT_EQ(dynamic_cast<GameMenuServices*>(&MenuServices::Get()), nullptr);
}

// The pause hub's settings are the Game's saved ones, its menu key is one-shot, and the key
// routes reach the hub while it is on top.
TEST(GameMenuServicesTest, ThePauseHubReachesTheGamesSettingsAndKeys) {
    GameTestBed bed;
    Game& game = bed.Start();
    MenuServices& services = MenuServices::Get();
    services.SetPlaySettings({0.25f, false, false, true});
    EXPECT_FLOAT_EQ(game.aimOptionValue, 0.25f);
    EXPECT_FALSE(game.aimOption);
    EXPECT_FALSE(game.remindersEnabled);
    EXPECT_TRUE(game.padOption);
    EXPECT_TRUE(services.GetPlaySettings().floatingStick);

    Game::menuPressed = true;
    EXPECT_TRUE(services.TakePauseBackRequest());
    EXPECT_FALSE(services.TakePauseBackRequest());
    // The host's keyboard notification turns the menus to key mode, as a hardware pad does.
    EXPECT_EQ(services.GetInputMode(), 0);
    glueKeyboardEnabled = 1;
    EXPECT_EQ(services.GetInputMode(), 1);
    glueKeyboardEnabled = 0;
    EXPECT_EQ(services.GetInputMode(), 0);
    game.hardwarePadInUse = true;
    EXPECT_EQ(services.GetInputMode(), 1);

    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_NE(menus, nullptr);
    PauseMenu::highlight = PauseMenu::NoHighlight;
    game.OnKeyUp(83); // no menu open: no route
    EXPECT_EQ(PauseMenu::highlight, PauseMenu::NoHighlight);
    menus->RequestPush(PauseMenu::Id);
    menus->Update(40);
    ASSERT_EQ(menus->GetTopMenuId(), PauseMenu::Id);
    game.OnKeyUp(83);
    game.OnKeyUp(105);
    EXPECT_EQ(PauseMenu::highlight, 1);
    menus->DoCloseAll();
    PauseMenu::highlight = PauseMenu::NoHighlight;
    Game::menuPressed = false;
    bed.Stop();
}

} // namespace
