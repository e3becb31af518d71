/*
 * Checks the mission result screen for a completed and for a failed quest. Each test sets the
 * fixture's quest, linker and game state first and then calls Prepare, which builds the titles,
 * boxes and buttons from them, so a later change shows only after another Prepare. Update then
 * runs the reveal or finishes what a tap began, and taps go to the elements of the laid-out page.
 * Results are read from the screen, the popup, the inventory and the counters of the recording
 * game services. Sounds gather in the bed until they are taken.
 */
#include "gui/menus/MissionCompleteMenu.h"

#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "tests/gui/menus/ResultScreensFixture.h"

#include "tests/gui/menus/PopupFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using result_screens::RecordingResultServices;

// The bed, quest, linker, game, inventory and popup are inherited from the fixture base, so a test
// changes them directly before it prepares the screen.
class MissionCompleteMenuTest : public ::testing::Test,
                                public result_screens::ResultScreensFixture {
protected:
    // Sounds made while the bed starts are thrown away, so that the counts in a test hold only its
    // own.
    MissionCompleteMenuTest() {
        bed.Start();
        bed.TakeSounds();
    }
    MissionCompleteMenu& Screen() { return bed.Get<MissionCompleteMenu>(); }
    GuiElement* Element(int32_t n) { return bed.Element(MissionCompleteMenu::Id, n); }
    // Gives null for a missing element and for one that is not a sprite, so dereference it only
    // for numbers known to be sprites.
    GuiSprite* Sprite(int32_t n) { return dynamic_cast<GuiSprite*>(Element(n)); }
    // A missing element counts as not shown, so a false answer does not prove that the layout has
    // that element.
    bool Shown(int32_t n) { return Element(n) && Element(n)->IsVisible(); }
    // Steps the reveal by 40 until it has finished. The limit of 200 steps, 8000 in all, keeps a
    // reveal that never ends from hanging the test, so the caller checks IsFinished afterwards.
    void RunReveal() {
        for (int32_t i = 0; i < 200 && !Screen().IsFinished(); ++i) Screen().Update(40);
    }
    // The outcome has to be set before Prepare, which chooses the elements by it. The skip button
    // then gets its size and the page one update, since a tap needs the button's place.
    void PrepareFailed() {
        game->completed = false;
        Screen().Prepare();
        SizeButton(Screen().GetSkipButton());
        Screen().GetPage()->Update(0, 0, 0); // lays the button out in its panel
    }
    // True for exactly one playing of the label. It empties the recorded sounds, so a second call
    // sees only what was played after the first.
    bool Played(const std::string& label) {
        const std::vector<std::string> sounds = bed.TakeSounds();
        return std::count(sounds.begin(), sounds.end(), label) == 1;
    }
};

TEST_F(MissionCompleteMenuTest, CompletedTitleAmountsAndRewardBoxFollowTheQuest) {
    // The first three fields go into the quest and the linker before Prepare. storedIteration is
    // what the linker must hold after it.
    struct Case {
        int32_t levels, level, iteration;
        const char* title;
        const char* experience;
        bool rewardBox;
        int32_t storedIteration;
    };
    // Levels count from 0 and titles from 1, so level 1 of 3 gives "Level 2 complete", while a
    // quest of one level gets the plain quest title. Iteration 1 pays 75 and has no reward box.
    const Case cases[] = {
        {1, 0, 0, "Quest complete", "+250", true, 0},
        {3, 1, 0, "Level 2 complete", "+250", true, 0},
        {3, 2, 1, "Level 3 complete", "+75", false, 1},
        // An iteration outside the list is reset to the first and stored back.
        {2, 0, 7, "Level 1 complete", "+250", true, 0},
        {2, 0, -1, "Level 1 complete", "+250", true, 0},
    };
    // One screen serves all the cases, so Prepare must also clear what the case before left, such
    // as the reward box when the third case has none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::to_string(c.iteration));
        quest.numLevels = c.levels;
        quest.level = c.level;
        linker.currentIteration = c.iteration;
        Screen().Prepare();
        EXPECT_EQ(Screen().GetTitle(), c.title);
        EXPECT_EQ(Screen().GetExperienceText(), c.experience);
        EXPECT_EQ(Screen().GetRewardBox() != nullptr, c.rewardBox);
        EXPECT_EQ(linker.currentIteration, c.storedIteration);
        ASSERT_NE(Screen().GetNameBox(), nullptr);
        EXPECT_STREQ(Screen().GetNameBox()->GetText(), "Ride");
        EXPECT_TRUE(Shown(7) && Shown(CloseButton) && Shown(36) && Shown(39));
        // These belong to the failed outcome, whose test expects the same three to be shown.
        EXPECT_FALSE(Shown(8) || Shown(3) || Shown(42));
        RunReveal();
        ASSERT_TRUE(Screen().IsFinished());
        EXPECT_FLOAT_EQ(Sprite(9)->alpha, 1);
        // Without its box the reward icon stays invisible.
        EXPECT_FLOAT_EQ(Sprite(10)->alpha, c.rewardBox ? 1.0f : 0.0f);
        EXPECT_EQ(Screen().GetExperienceBox()->textOffsetX, 0);
    }
    // The sounds were not taken inside the loop, so five means one playing for each of the five
    // cases.
    const std::vector<std::string> sounds = bed.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_ui_quest_complete"), 5);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "win_tune"), 5);
}

TEST_F(MissionCompleteMenuTest, TheRevealRunsItsFadesOneAfterTheOther) {
    Screen().Prepare();
    // Half of the first fade after 100, so the whole of it takes 200.
    Screen().Update(100);
    EXPECT_FLOAT_EQ(Screen().GetFade(0), 0.5f);
    EXPECT_FLOAT_EQ(Screen().GetFade(1), 0);
    // The step that completes a fade goes on into the next one.
    Screen().Update(100);
    // The first fade ended at 200 with nothing left over, so the second gets the full 250 and
    // stands at half of its 500. The third must not have begun.
    Screen().Update(250);
    EXPECT_FLOAT_EQ(Screen().GetFade(0), 1);
    EXPECT_FLOAT_EQ(Screen().GetFade(1), 0.5f);
    EXPECT_FLOAT_EQ(Sprite(1)->alpha, 0.5f);
    EXPECT_FLOAT_EQ(Screen().GetFade(2), 0);
    // The name box zooms in with the banner.
    EXPECT_FLOAT_EQ(Screen().GetNameBox()->scale, 16);
    EXPECT_FALSE(Screen().IsFinished());
}

TEST_F(MissionCompleteMenuTest, FailedOutcomeOffersTheSkipAndTheLevelTitle) {
    // The close button of a failed quest needs the linker's consent, so it is given here and taken
    // away at the end of the test.
    linker.enableCloseButton = true;
    PrepareFailed();
    EXPECT_EQ(Screen().GetTitle(), "Level 2 failed");
    ASSERT_NE(Screen().GetSkipButton(), nullptr);
    EXPECT_STREQ(Screen().GetSkipButton()->GetLabel(), "Skip for 5");
    EXPECT_TRUE(Shown(8) && Shown(42) && Shown(3) && Shown(21) && Shown(CloseButton));
    EXPECT_FALSE(Shown(7) || Shown(36));
    EXPECT_EQ(Screen().GetExperienceBox(), nullptr);
    // Taken before the screen is prepared again, because a second tune in the record would make
    // the count two.
    EXPECT_TRUE(Played("fail_tune"));
    // The quest screens' mode and a linker without it hide the close button.
    game->screensMode = true;
    PrepareFailed();
    EXPECT_FALSE(Shown(CloseButton));
    // Set back so that the last check depends on the linker alone.
    game->screensMode = false;
    linker.enableCloseButton = false;
    PrepareFailed();
    EXPECT_FALSE(Shown(CloseButton));
}

TEST_F(MissionCompleteMenuTest, SkipPaysFiveCashOrOpensTheNotEnoughPopup) {
    // A cash pack the shortfall offer can sell (row 6, the first of the cash kind).
    const popup_fixture::ProductAmounts cashPack({{6, 10}});
    // One short of the price of 5. The popup is told the whole price, not the missing 1, and
    // nothing is paid or finished.
    ASSERT_TRUE(inventory.AddMoney(4, Inventory::Cash));
    PrepareFailed();
    TapOn(Screen(), Screen().GetSkipButton());
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    EXPECT_EQ(popup.GetShortAmount(), 5);
    EXPECT_EQ(popup.GetShortCurrency(), 1);
    EXPECT_EQ(inventory.GetCash(), 4);
    EXPECT_TRUE(game->finishedLinkers.empty());
    EXPECT_EQ(game->markerClears, 0);
    // Closed here so that the later visibility check speaks of the second tap only.
    popup.Close();

    // 4 and 1 make exactly the price, so the skip succeeds and leaves 0.
    ASSERT_TRUE(inventory.AddMoney(1, Inventory::Cash));
    Screen().SetStopFlag(1);
    PrepareFailed();
    TapOn(Screen(), Screen().GetSkipButton());
    EXPECT_EQ(inventory.GetCash(), 0);
    EXPECT_FALSE(popup.IsVisible());
    ASSERT_EQ(game->finishedLinkers.size(), 1u);
    EXPECT_EQ(game->finishedLinkers[0], &linker);
    EXPECT_EQ(game->revives, 1);
    EXPECT_EQ(game->markerClears, 1);
}

TEST_F(MissionCompleteMenuTest, ShareOpensThePopupAndTheNextUpdateEndsTheQuest) {
    // The picture's address is built from this host, so it must be set before the tap.
    GetShareSettings().contentHost = "static.example.test";
    linker.facebookTitle = 40;
    Screen().Prepare();
    TapOn(Screen(), Element(ShareButton));
    ASSERT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindShare);
    EXPECT_EQ(popup.GetShareNumber(), MissionCompleteMenu::ShareContext);
    EXPECT_EQ(popup.GetShareText(Popup::ShareTitle), "Ride");
    EXPECT_EQ(popup.GetShareText(Popup::SharePicture),
              "https://static.example.test/games/mobile/kestrin/static/FB_MissionCompletex96.png");
    // The tap only opens the popup and leaves a flag. The quest is completed by the next Update,
    // which saves the common data and not the quests.
    EXPECT_EQ(quest.completions, 0);
    Screen().Update(40);
    EXPECT_EQ(quest.completions, 1);
    EXPECT_EQ(game->commonSaves, 1);
    EXPECT_EQ(game->questSaves, 0);
    EXPECT_EQ(game->closed, (std::vector<RecordingResultServices::Closed>{{true, false, false}}));
    EXPECT_EQ(game->followUps, 1);
    // Closed once: the flag went with it.
    Screen().Update(40);
    EXPECT_EQ(game->commonSaves, 1);
}

TEST_F(MissionCompleteMenuTest, GiveUpRetryAndCloseAnswerTheGameplayState) {
    using Closed = RecordingResultServices::Closed;
    linker.enableCloseButton = true;
    PrepareFailed();
    TapOn(Screen(), Element(GiveUpButton));
    // The whole list is compared, which also proves that giving up closed the screen just once.
    EXPECT_EQ(game->closed, (std::vector<Closed>{{false, false, false}}));
    EXPECT_EQ(game->retry, 0);
    TapOn(Screen(), Element(RetryButton));
    EXPECT_EQ(game->closed.back(), (Closed{true, true, true}));
    EXPECT_EQ(game->retry, 1);
    // Giving up and retrying each asked for the follow-up once.
    EXPECT_EQ(game->followUps, 2);
    TapOn(Screen(), Element(EquipmentButton));
    EXPECT_EQ(game->equipmentOpens, 1);
    // Closing the failed outcome stops the quest, not finishing it, and saves the quests.
    TapOn(Screen(), Element(CloseButton));
    EXPECT_EQ(quest.completions, 0);
    EXPECT_EQ(game->questSaves, 1);
    EXPECT_EQ(game->closed.back(), (Closed{true, false, false}));
    EXPECT_EQ(game->reofferClears, 1);
}

TEST_F(MissionCompleteMenuTest, FollowUpPromptByCompletedCount) {
    struct Case {
        int32_t count;
        bool rate, notification;
        const char* gameId;
        int32_t kind; // NoKind: nothing opens
    };
    // Counts 4 and 8 ask for a rating and 3 for notifications. At 4 a missing rating offer does
    // not fall back to the notification prompt. Count 0 is a multiple of four too, yet it asks
    // nothing.
    const Case cases[] = {
        {4, true, true, "1851", Popup::KindRate},
        // Another build asks nothing, not even the notification prompt.
        {4, true, true, "2000", Popup::NoKind},
        {8, true, false, "1851", Popup::KindRate},
        {3, true, true, "1851", Popup::KindPushNotifications},
        {3, false, false, "1851", Popup::NoKind},
        {4, false, true, "1851", Popup::NoKind},
        {0, true, true, "1851", Popup::NoKind},
        {2, true, true, "1851", Popup::NoKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        game->completedCount = c.count;
        game->rateOffer = c.rate;
        game->notificationOffer = c.notification;
        game->gameId = c.gameId;
        // A popup left open by the case before would otherwise pass for this case's answer.
        popup.Close();
        Screen().ShowFollowUpPopup();
        EXPECT_EQ(popup.IsVisible() ? popup.GetKind() : Popup::NoKind, c.kind);
    }
    // No configured game id: no build asks for a rating.
    GetShareSettings().rateGameId.clear();
    game->completedCount = 4;
    game->gameId = "";
    popup.Close();
    Screen().ShowFollowUpPopup();
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(MissionCompleteMenuTest, AmountTextsAreCutToTheirBuffersAndBadFormatsRefused) {
    // 26 bytes of prefix, then a two-byte character that would end past byte 29.
    bed.texts.SetText(0, 747, "abcdefghijklmnopqrstuvwxyz\xC3\xA9\xC3\xA9%s");
    // The bed is started again so that the changed text is in use before Prepare formats it.
    bed.Start();
    Screen().Prepare();
    // The 26 letters and the first two-byte character make 28 bytes. The second would end at byte
    // 30, so it is dropped whole instead of being split.
    EXPECT_EQ(Screen().GetExperienceText(), "abcdefghijklmnopqrstuvwxyz\xC3\xA9");
    EXPECT_LT(Screen().GetExperienceText().size(), MissionCompleteMenu::AmountTextBytes);
    // A format asking for more than the amount is refused: the box shows nothing.
    bed.texts.SetText(0, 747, "%s %s");
    bed.texts.SetText(0, 595, "%s complete");
    bed.Start();
    Screen().Prepare();
    EXPECT_EQ(Screen().GetExperienceText(), "");
    EXPECT_EQ(Screen().GetTitle(), "");
    // A refused format empties the title's text but does not remove its box.
    ASSERT_NE(Screen().GetTitleBox(), nullptr);
}

// Prepare builds no boxes without a linker, and Update and Close must still run. Close clears the
// reoffer even then.
TEST_F(MissionCompleteMenuTest, WithoutLinkerTheScreenStaysEmpty) {
    game->linker = nullptr;
    Screen().Prepare();
    EXPECT_EQ(Screen().GetNameBox(), nullptr);
    EXPECT_EQ(Screen().GetTitleBox(), nullptr);
    Screen().Update(40);
    Screen().Close();
    EXPECT_EQ(game->reofferClears, 1);
}

} // namespace
