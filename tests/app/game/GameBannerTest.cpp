// The notification banner over the demo level: play's own texts hide it, and a menu coming up
// drops what it had to show.
#include "app/game/GS_Interrupt.h"
#include "game/characters/PlayerController.h"
#include "game/objects/TriggerTimer.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InterfaceManager.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

class GameBannerTest : public DemoGameplayTest {
protected:
    static bool Hidden() {
        return HudNotificationQueue::playShowsOwnText && HudNotificationQueue::playShowsOwnText();
    }
};

// The start script's title fades in under its first objective: the banner waits for its end.
TEST_F(GameBannerTest, TheTitleAndARunningTimedChallengeHideTheBanner) {
    HudNotificationQueue* banner = HudNotificationQueue::GetInstance();
    ASSERT_NE(banner, nullptr);
    for (int i = 0; i < 10 && !banner->GetShownText(); ++i) Frame();
    ASSERT_NE(banner->GetShownText(), nullptr);
    ASSERT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageTitle);
    EXPECT_TRUE(Hidden());
    for (int i = 0; i < 200 && gameplay->GetMessageKind() != GS_GamePlay::MessageNone; ++i) Frame();
    ASSERT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageNone);
    EXPECT_FALSE(Hidden());

    TriggerTimer timer;
    PlayerController* controller = PlayerController::GetInstance();
    controller->SetShownTimer(&timer);
    timer.SetEnabled(true);
    EXPECT_TRUE(Hidden()) << "the countdown runs";
    timer.SetEnabled(false);
    EXPECT_FALSE(Hidden()) << "a stopped timer shows no countdown";
    controller->SetShownTimer(nullptr);
}

TEST_F(GameBannerTest, AMenuRequestDropsTheShownAndQueuedNotifications) {
    HudNotificationQueue* banner = HudNotificationQueue::GetInstance();
    for (int i = 0; i < 10 && !banner->GetShownText(); ++i) Frame();
    ASSERT_NE(banner->GetCurrent(), nullptr);
    banner->PushId(HudNotificationQueue::Message, 1, -1);
    ASSERT_EQ(banner->GetPendingCount(), 1u);
    gameplay->OpenMenu(GS_Interrupt::PauseMenu);
    EXPECT_EQ(banner->GetCurrent(), nullptr);
    EXPECT_EQ(banner->GetPendingCount(), 0u);
}

} // namespace
