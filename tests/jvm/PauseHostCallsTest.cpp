// The pause hub and its screens reach the host's stand-ins through the game's menu services:
// the quit question's yes saves what a stop saves and exits, the portal opens in the host's
// code of the language, and the follow pages need the network.
#include "app/android/Bridge.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameMenuServices.h"
#include "game/characters/ControllerMath.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {

class PauseHostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeSetJavaVM(JvmHarness::Vm());
        static jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
        Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JvmHarness::Env(), game);
        JvmHarness::ResetCalls();
        MenuServices::Install(std::make_unique<GameMenuServices>());
        GS_GamePlay::adBannerShown = false;
        GS_GamePlay::adReshowRequested = false;
    }
    void TearDown() override {
        MenuServices::Install(nullptr);
        GS_GamePlay::adBannerShown = false;
        GS_GamePlay::adReshowRequested = false;
        Game::backPressed.store(false);
    }

    Game game;
    Popup popup;
    PauseMenu pause;
};

TEST_F(PauseHostCallsTest, YesToTheBackKeysQuestionSavesAndExits) {
    Game::backPressed.store(true);
    pause.Update(40);
    EXPECT_EQ(popup.GetKind(), 10);
    EXPECT_EQ(JvmHarness::CallCount("Game.Exit"), 0);
    popup.Choose(Popup::AnswerYes);
    pause.Update(40);
    EXPECT_EQ(JvmHarness::CallCount("Game.Exit"), 1);
    pause.Update(40);
    EXPECT_EQ(JvmHarness::CallCount("Game.Exit"), 1);
}

TEST_F(PauseHostCallsTest, TheHubShowsTheBannerOnceInTheGamesLanguage) {
    game.language = 5;
    pause.Update(0); // no step: no banner
    EXPECT_EQ(JvmHarness::CallCount("Game.showAds"), 0);
    pause.Update(40);
    pause.Update(40);
    ASSERT_EQ(JvmHarness::CallCount("Game.showAds"), 1);
    EXPECT_EQ(JvmHarness::CallArgs("Game.showAds").substr(0, 4), "8|0|"); // the host's kind
}

// The inventory shows its own placement once and asks for a re-show, so that the hub below shows
// its placement again when it runs next, and only then.
TEST_F(PauseHostCallsTest, TheInventoryShowsItsPlacementAndTheHubItsOwnAfterIt) {
    InventoryMenu inventory;
    const auto placements = [] {
        std::string shown;
        for (int i = 0; i < JvmHarness::CallCount("Game.showAds"); ++i)
            shown += JvmHarness::CallArgs("Game.showAds", i).substr(2, 1);
        return shown;
    };
    pause.Update(40);
    inventory.Update(0); // no step: no banner
    EXPECT_EQ(placements(), "0");
    inventory.Update(40);
    inventory.Update(40);
    EXPECT_EQ(placements(), "01");
    EXPECT_TRUE(GS_GamePlay::adReshowRequested);
    pause.Update(40);
    pause.Update(40);
    EXPECT_EQ(placements(), "010");
    EXPECT_FALSE(GS_GamePlay::adReshowRequested);
    inventory.Update(40);
    EXPECT_EQ(placements(), "0101");
}

TEST_F(PauseHostCallsTest, TheServicesReachTheHost) {
    GameMenuServices services;
    services.OpenPortal(PromotionHostCode(5));
    EXPECT_EQ(JvmHarness::CallArgs("Game.launchQVLive"), "8");
    JvmHarness::SetInt("Game.IsInternetAvaliable", 0);
    EXPECT_FALSE(services.IsOnline());
    JvmHarness::SetInt("Game.IsInternetAvaliable", 1);
    EXPECT_TRUE(services.IsOnline());
    services.OpenFacebookPage();
    services.OpenTwitterPage();
    EXPECT_EQ(JvmHarness::CallCount("Game.TouchFacebook"), 1);
    EXPECT_EQ(JvmHarness::CallCount("Game.TouchTwitter"), 1);
    services.ShowToast(765); // no text table: an empty toast
    EXPECT_EQ(JvmHarness::CallCount("Game.showToast"), 1);
}

} // namespace
