/*
 * Drives the level-up screen through its preparation, its timed reveal and the ways out of it,
 * with the bed recording sounds and the services recording tracked items. Preparing collects the
 * registered items whose level equals the game's. Updates then run the fades and after them the
 * item icons one by one, until the screen reports itself finished. Tests of the reveal only
 * prepare the screen and step it by hand, while those that tap or go back also put it into its
 * entering state. The game's level is read at each preparation, so a test changes it first.
 */
#include "gui/menus/LevelUpMenu.h"

#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "tests/gui/menus/ResultScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int32_t Level = 5;

class LevelUpMenuTest : public ::testing::Test, public result_screens::ResultScreensFixture {
protected:
    // Items 0, 2 and 3 share the game's level and item 1 is one above, so a correct list has three
    // entries and skips an index: cell 1 belongs to items[2]. Sounds made while starting are
    // thrown away, so that later counts hold only those of the test.
    LevelUpMenuTest() {
        items[0].level = Level;
        items[0].trackingId = 71;
        items[1].level = Level + 1;
        items[2].level = Level; // no tracking id
        items[3].level = Level;
        items[3].trackingId = 73;
        for (ItemDef& item : items) inventory.RegisterItem(&item);
        game->level = Level;
        bed.Start();
        bed.TakeSounds();
    }
    LevelUpMenu& Screen() { return bed.Get<LevelUpMenu>(); }
    // Prepared and entered, as the push after the preparation enters it.
    void Show() {
        Screen().Prepare();
        Screen().SetState(Menu::Entering);
    }
    GuiElement* Element(int32_t n) { return bed.Element(LevelUpMenu::Id, n); }
    // A record the cell doesn't have counts as hidden, so a false result alone doesn't show that
    // the record exists.
    bool CellShows(size_t item, int32_t n) {
        const GuiElement* element = Screen().GetCell(item)->GetElement(n);
        return element && element->IsVisible();
    }
    // The step limit makes a reveal that never ends fail at the caller's assertion instead of
    // hanging: 1000 steps of 40 ms are 40 seconds of screen time.
    void RunReveal(int32_t stepMs = 40) {
        for (int32_t i = 0; i < 1000 && !Screen().IsFinished(); ++i) Screen().Update(stepMs);
    }
    // Taking the sounds empties the log, so each call counts only the bonuses since the previous
    // take.
    int32_t Bonuses() {
        const std::vector<std::string> sounds = bed.TakeSounds();
        return int32_t(std::count(sounds.begin(), sounds.end(), LevelUpMenu::BonusSound));
    }

    ItemDef items[4];
};

TEST_F(LevelUpMenuTest, TheLevelsItemsAreListedAndTracked) {
    Screen().Prepare();
    EXPECT_EQ(Screen().GetUnlocked(),
              (std::vector<const ItemDef*>{&items[0], &items[2], &items[3]}));
    using Tracked = RecordingServices::Tracked;
    // The item without a tracking id is still reported, with 0 in its place. The last number
    // follows the level: 5 + 3625 = 3630.
    EXPECT_EQ(bed.services->tracked,
              (std::vector<Tracked>{
                  {13719, 71, Level + 3625}, {13719, 0, Level + 3625}, {13719, 73, Level + 3625}}));
    EXPECT_EQ(Screen().GetMaxHealthLine(), "Health 150");
    EXPECT_NE(Screen().GetHeaderBox(), nullptr);
    // A second showing replaces the first's content.
    Screen().Prepare();
    EXPECT_EQ(Screen().GetUnlocked().size(), 3u);
    // The list is replaced but the reports add up: three from each of the two preparations.
    EXPECT_EQ(bed.services->tracked.size(), 6u);
}

TEST_F(LevelUpMenuTest, WithoutItemsTheRevealEndsOnceTheFadesAreDone) {
    game->level = 20;
    Screen().Prepare();
    EXPECT_TRUE(Screen().GetUnlocked().empty());
    EXPECT_EQ(Screen().GetHeaderBox(), nullptr);
    // Only both together are refused here: record 26 must not be showing on a screen that is
    // already finished.
    EXPECT_FALSE(Element(26)->IsVisible() && Screen().IsFinished());
    RunReveal();
    ASSERT_TRUE(Screen().IsFinished());
    EXPECT_TRUE(Element(26)->IsVisible());
    for (int32_t k = 0; k < LevelUpMenu::FadeCount; ++k) EXPECT_FLOAT_EQ(Screen().GetFade(k), 1);
    EXPECT_EQ(Bonuses(), 0);
}

TEST_F(LevelUpMenuTest, FadesStartEachOnceThePreviousIsAtAThird) {
    Screen().Prepare();
    Screen().Update(300); // fade 0 at 0.2: the others wait
    EXPECT_FLOAT_EQ(Screen().GetFade(0), 0.2f);
    EXPECT_FLOAT_EQ(Screen().GetFade(1), 0);
    // Fade 0 takes 1500 ms, so 300 + 150 ms bring it to 0.3. Fade 1 takes 500 ms and gets the
    // whole 150 ms step, which is 0.3 again, and that starts fade 2 in the same update.
    Screen().Update(150); // fade 0 at 0.3 starts fade 1 in the same step
    EXPECT_FLOAT_EQ(Screen().GetFade(1), 0.3f);
    // This reduces to 150 / 800 = 0.1875, the share of an 800 ms fade that one 150 ms step covers.
    EXPECT_FLOAT_EQ(Screen().GetFade(2), 0.3f * 150 / 800 * 500 / 150);
    EXPECT_FLOAT_EQ(dynamic_cast<GuiSprite*>(Element(2))->alpha, Screen().GetFade(1));
}

TEST_F(LevelUpMenuTest, ItemsSpinInOneAfterTheOtherWithOneBonusEach) {
    Screen().Prepare();
    // The slide is settled after 490 ms; then the first icon spins.
    while (Screen().GetIconProgress(0) == 0) Screen().Update(10);
    EXPECT_FALSE(CellShows(1, 3) || CellShows(1, 4));
    float first = 0;
    while (Screen().GetIconProgress(1) == 0) {
        // Read before the update, so after the loop it holds the progress one step before the
        // second icon started.
        first = Screen().GetIconProgress(0);
        EXPECT_FALSE(CellShows(2, 4));
        Screen().Update(10);
    }
    // The second starts in the step the first reaches half its spin (450 ms).
    EXPECT_LT(first, 0.5f);
    EXPECT_GE(Screen().GetIconProgress(0), 0.5f);
    EXPECT_TRUE(CellShows(1, 4));
    EXPECT_EQ(Screen().GetIconProgress(2), 0);
    // The first icon is only halfway: the bonus sounds when a spin ends, not when it starts.
    EXPECT_EQ(Bonuses(), 0);
    RunReveal(10);
    ASSERT_TRUE(Screen().IsFinished());
    EXPECT_EQ(Bonuses(), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(CellShows(i, 7));
        EXPECT_FLOAT_EQ(Screen().GetFlashProgress(i), 1);
    }
}

TEST_F(LevelUpMenuTest, ALandingShakesTheScreenAndTheShakeHalvesEachUpdate) {
    Screen().Prepare();
    while (!CellShows(0, 7)) Screen().Update(10);
    const float x = Screen().GetShakeX(), y = Screen().GetShakeY();
    EXPECT_TRUE(x >= -5 && x < 5 && y >= -5 && y < 5);
    EXPECT_TRUE(x != 0 || y != 0);
    // A step of no time still halves the shake, so its decay depends on the number of updates and
    // not on their length.
    Screen().Update(0);
    EXPECT_FLOAT_EQ(Screen().GetShakeX(), x / 2);
    EXPECT_FLOAT_EQ(Screen().GetShakeY(), y / 2);
}

TEST_F(LevelUpMenuTest, LeavingUnlocksTheLevelAchievements) {
    struct Case {
        int32_t level;
        bool backKey;
        std::vector<int32_t> unlocked, locked;
    };
    // Ascending, as each achievement unlocks once.
    const Case cases[] = {
        {13, true, {}, {9, 10, 11, 12}},
        {38, true, {9, 10}, {11, 12}},
        {48, false, {9, 10, 11}, {12}},
        {49, false, {12}, {}},
    };
    // The achievements carry over from row to row, so a row lists only what is new: 9 and 10 at
    // 38, 11 at 48, 12 at 49. The first two rows leave by the back request and the last two by the
    // close button, so both ways out are covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game->level = c.level;
        Show();
        if (c.backKey) {
            bed.services->backRequest = true;
            Screen().Update(40);
        } else {
            TapOn(Screen(), Element(LevelUpClose));
        }
        for (int32_t n : c.unlocked) EXPECT_TRUE(achievements.IsUnlocked(n)) << n;
        for (int32_t n : c.locked) EXPECT_FALSE(achievements.IsUnlocked(n)) << n;
    }
}

TEST_F(LevelUpMenuTest, TappingAnUnlockedItemOpensTheShopAtIt) {
    Show();
    RunReveal();
    ASSERT_TRUE(Screen().IsFinished());
    GuiPage* cell = Screen().GetCell(1);
    auto* button = static_cast<GuiButton*>(cell->GetElement(2));
    // A button as large as its cell.
    button->SetGeometry(0, 0, 40, 40);
    button->midH = 40;
    Screen().Update(MenuTestBed::StepMs);
    // The cell's button is touched where the list draws the cell, not where the first one is.
    const TouchRect& r = button->GetTouchRect();
    // The touch rectangle is relative to the cell, so the cell's offset is added to get the point
    // on the screen.
    const auto x = int32_t((r.left + r.right) / 2 + cell->offsetX);
    const auto y = int32_t((r.top + r.bottom) / 2 + cell->offsetY);
    // If both cells were drawn at the same height, a touch tested against the first cell's place
    // would pass unnoticed.
    ASSERT_NE(cell->offsetY, Screen().GetCell(0)->offsetY);
    bed.touches.PushTouchDown(5, x, y);
    bed.touches.Update();
    // The screen updates between press and release, so that it sees them as two separate states.
    Screen().Update(MenuTestBed::StepMs);
    bed.touches.PushTouchUp(5, x, y);
    bed.touches.Update();
    Screen().Update(MenuTestBed::StepMs);
    EXPECT_EQ(game->shopItems, (std::vector<const ItemDef*>{&items[2]}));
}

TEST_F(LevelUpMenuTest, ShareOpensThePopupWithTheLevelsTexts) {
    GetShareSettings().contentHost = "static.example.test";
    // Titles lie two texts apart per level and message bodies one apart, so level 14 reads texts
    // 10486 and 12411.
    bed.texts.SetText(0, 10458 + 2 * 14, "post title");
    bed.texts.SetText(0, 12397 + 14, "sms");
    bed.Start();
    for (int32_t level : {0, 14}) {
        game->level = level;
        Show();
        TapOn(Screen(), Element(LevelUpShare));
        ASSERT_TRUE(popup.IsVisible());
        EXPECT_EQ(popup.GetShareNumber(), LevelUpMenu::ShareContext);
        // Every level, the first included, shares the one picture.
        EXPECT_EQ(popup.GetShareText(Popup::SharePicture),
                  "https://static.example.test/games/mobile/kestrin/static/FB_Levelupx96.png");
        // Closed in each round, so that the next round's visible popup comes from its own tap.
        popup.Close();
    }
    EXPECT_EQ(popup.GetShareText(Popup::ShareTitle), "post title");
    EXPECT_EQ(popup.GetShareText(Popup::SmsBody), "sms");
    EXPECT_TRUE(achievements.IsUnlocked(9));
}

TEST_F(LevelUpMenuTest, ABadHealthFormatIsRefused) {
    // The health value is a number, which a %s would read as a pointer to text. The line stays
    // empty instead of being formatted.
    bed.texts.SetText(0, 659, "Health %s");
    bed.Start();
    Screen().Prepare();
    EXPECT_EQ(Screen().GetMaxHealthLine(), "");
}

} // namespace
