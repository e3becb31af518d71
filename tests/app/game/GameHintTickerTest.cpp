// The hint ticker as the gameplay state runs it on the demo level.
#include "app/game/GS_GamePlay.h"
#include "gui/HintTicker.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

using GameHintTickerTest = DemoGameplayTest;

constexpr auto StepMs = int32_t(Game::NominalStepMs);

TEST_F(GameHintTickerTest, TheCountdownWaitsWhileTheGameplayShowsATextOfItsOwn) {
    HintTicker* ticker = gameplay->GetHintTicker();
    ASSERT_NE(ticker, nullptr);
    // The level opens with a title, then the sheriff's dialog: neither moves the countdown.
    ASSERT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageTitle);
    int frames = 0;
    for (; gameplay->GetMessageKind() == GS_GamePlay::MessageTitle && frames < MaxFrames;
         ++frames) {
        const int32_t held = ticker->GetCountdownMs();
        Frame();
        if (gameplay->GetMessageKind() != GS_GamePlay::MessageNone) {
            ASSERT_EQ(ticker->GetCountdownMs(), held) << "frame " << frames;
        }
    }
    ASSERT_LT(frames, MaxFrames);
    for (int i = 0; i < 3 && gameplay->GetMessageKind() != GS_GamePlay::MessageDialog; ++i) Frame();
    ASSERT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageDialog);
    const int32_t atDialog = ticker->GetCountdownMs();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ticker->GetCountdownMs(), atDialog);
    gameplay->HideMessage();
    Frame();
    // In play the countdown runs by the step.
    const int32_t start = ticker->GetCountdownMs();
    Frame();
    Frame();
    ASSERT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageNone);
    ASSERT_EQ(ticker->GetCountdownMs(), start - 2 * StepMs);

    // The timed message and the title leave the HUD in play, and hold the hints all the same.
    struct Case {
        const char* what;
        int32_t kind;
    } cases[] = {
        {"a timed message", GS_GamePlay::MessageTimed},
        {"a dialog", GS_GamePlay::MessageDialog},
        {"a title", GS_GamePlay::MessageTitle},
    };
    for (const Case& c : cases) {
        gameplay->ShowMessage("A word from the sheriff", c.kind, 60000);
        const int32_t held = ticker->GetCountdownMs();
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(ticker->GetCountdownMs(), held) << c.what;
        gameplay->HideMessage();
        Frame();
        EXPECT_EQ(ticker->GetCountdownMs(), held - StepMs) << c.what;
    }
}

} // namespace
