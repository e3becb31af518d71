// The quick-buy offer on the built first level, driven by Game frames: at low health the store's
// tonic is offered on its page with a buy button, and the offer's prompt shows its OK button.
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/TutorialMenu.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <string>

namespace {

constexpr int OfferFrames = 100;
constexpr float LowHealthShare = 0.1f;
// The quick-buy prompt and its OK button's record.
constexpr int32_t QuickBuyPrompt = 10, PromptOkRecord = 73;
// The OK button's middle in HUD units (its box is 190 to 290 by 65 to 100), and the frames a
// tap's answer may take.
constexpr int OkX = 240, OkY = 82, BelowOkY = 106;
constexpr int PadX = 150, PadY = 280, PadPointer = 0;
constexpr int AnswerFrames = 10;
// Long enough to outlast the frames until the offer comes.
constexpr int32_t ObjectiveMs = 20000;

class GameDemoQuickBuyTest : public DemoGameplayTest {
protected:
    void PlayAfterTheStartScene() {
        PassTheStartScene();
        for (int i = 0; i < 60; ++i) Frame();
        ASSERT_FALSE(gameplay->IsTutorialHoldingPlay());
    }
    // Low health, frames until the quick-buy prompt holds play.
    void HoldPlayWithTheOffer() {
        player->health = player->maxHealth * LowHealthShare;
        for (int i = 0; i < OfferFrames && !gameplay->IsTutorialHoldingPlay(); ++i) Frame();
        ASSERT_TRUE(gameplay->IsTutorialHoldingPlay());
        ASSERT_EQ(gameplay->tutorialPage, QuickBuyPrompt);
    }
};

TEST_F(GameDemoQuickBuyTest, LowHealthOffersTheTonicWithABuyButtonAndAPromptThatCanClose) {
    PlayAfterTheStartScene();
    if (HasFatalFailure()) return;
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    player->health = player->maxHealth * LowHealthShare;

    int frames = 0;
    for (; frames < OfferFrames && !gameplay->IsTutorialHoldingPlay(); ++frames) Frame();
    ASSERT_NE(inventory->GetPendingItem(), nullptr);
    EXPECT_TRUE(inventory->GetPendingItem()->IsHealthConsumable());
    EXPECT_NE(inventory->GetBuyButton(), nullptr);
    ASSERT_TRUE(gameplay->IsTutorialHoldingPlay()) << "after " << frames << " frames";
    EXPECT_EQ(gameplay->tutorialPage, QuickBuyPrompt);
    const TutorialMenu* prompt = InterfaceManager::GetInstance()->Find<TutorialMenu>();
    ASSERT_NE(prompt, nullptr);
    const auto* ok = dynamic_cast<const GuiButton*>(prompt->GetPage()->GetElement(PromptOkRecord));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsVisible());
}

// A timed message up when the prompt comes (the job's objective) waits under it: while the prompt
// holds play the world stands still and so does the message's time; the message stays up for
// the gameplay view that the prompt draws behind its page. Once the OK lets play go on, the
// message counts down again.
TEST_F(GameDemoQuickBuyTest, ATimedMessageWaitsUnderThePromptThatHoldsPlay) {
    PlayAfterTheStartScene();
    if (HasFatalFailure()) return;
    const std::string objective = "Bandits took the strongbox key";
    gameplay->ShowMessage(objective, GS_GamePlay::MessageTimed, ObjectiveMs);
    HoldPlayWithTheOffer();
    if (HasFatalFailure()) return;
    const int32_t held = gameplay->GetMessageTimerMs();
    ASSERT_GT(held, 0) << "the message is still up";

    Frames(AnswerFrames);
    EXPECT_EQ(gameplay->GetMessageTimerMs(), held) << "its time stands still with the world";
    EXPECT_EQ(gameplay->GetMessageKind(), GS_GamePlay::MessageTimed);
    EXPECT_EQ(gameplay->GetMessageText(), objective);
    EXPECT_TRUE(DrawnInNextFrame("OK")) << "the prompt's page over the view";

    Tap(OkX, OkY);
    Frames(AnswerFrames);
    ASSERT_FALSE(gameplay->IsTutorialHoldingPlay());
    EXPECT_LT(gameplay->GetMessageTimerMs(), held) << "play goes on, and so does its time";
}

// A tap on the prompt: where it lands, and whether the pad's finger is still down under it (as
// when the player runs into the fire that brings his health down).
struct PromptTap {
    const char* name;
    int x, y;
    bool padHeld, answers;
};
constexpr PromptTap PromptTaps[] = {
    {"OnTheOk", OkX, OkY, false, true},
    {"OnTheOkWithThePadHeld", OkX, OkY, true, true},
    // Where the frames, saved at twice the HUD's size, show the button's middle, but in screen
    // units of a wider screen: below the button.
    {"BelowTheOk", OkX, BelowOkY, false, false},
};

class GameDemoQuickBuyTapTest : public GameDemoQuickBuyTest,
                                public ::testing::WithParamInterface<PromptTap> {};

TEST_P(GameDemoQuickBuyTapTest, OnlyATapOnTheOkHandsOverTheTonicAndLetsPlayGoOn) {
    const PromptTap& tap = GetParam();
    PlayAfterTheStartScene();
    if (HasFatalFailure()) return;
    TouchManager* touches = TouchManager::GetInstance();
    if (tap.padHeld) {
        touches->PushTouchDown(PadPointer, PadX, PadY);
        Frame();
    }
    HoldPlayWithTheOffer();
    if (HasFatalFailure()) return;
    const float before = player->health;

    Tap(tap.x, tap.y);
    Frames(AnswerFrames);
    EXPECT_EQ(gameplay->IsTutorialHoldingPlay(), !tap.answers);
    EXPECT_EQ(player->health > before, tap.answers) << "the offered tonic heals";
    EXPECT_EQ(WorldRunsInAStep(), tap.answers);
    if (tap.padHeld) touches->PushTouchUp(PadPointer, PadX, PadY);
}

INSTANTIATE_TEST_SUITE_P(Taps, GameDemoQuickBuyTapTest, ::testing::ValuesIn(PromptTaps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
