/*
 * Tests the quest offer page: which iteration, reward and arrows it shows, how stepping moves
 * through the iterations, and what starting, declining and skipping the cooldown report to the
 * recorded services. The fixture offers one linker with three levels but only two reward entries,
 * so the level and the entry index can part ways. Tests change the quest or the services directly
 * and then call Refresh, which recomputes the page from them. The last test also opens the
 * settings page over the offer, to show that its quest switch reaches both the arrow and the level
 * requirement.
 */
#include "gui/menus/QuestOfferMenu.h"
#include "game/objects/Interactible.h"
#include "game/quests/Inventory.h"
#include "gui/GuiPage.h"
#include "gui/GuiSettings.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestLogMenu.h"
#include "gui/menus/SettingsMenu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/gui/menus/QuestMenusFixture.h"

#include "tests/gui/menus/PopupFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quest_menus_test::BoxTexts;
using quest_menus_test::QuestWorld;
using Offer = QuestOfferMenu;

constexpr int32_t Name = 100;

class QuestOfferMenuTest : public ::testing::Test {
protected:
    // Builds the page by the element numbers the menu declares. SkipTo moves on to a given number,
    // so each element lands where the menu looks for it even where numbers between are of no
    // interest.
    QuestOfferMenuTest() {
        MenuLayout& page = bed.layouts[Offer::LevelIndex];
        page.Panel(0, 0, 200, 320); // 0
        page.Group();               // 1
        const auto at = [&page](size_t n) { page.SkipTo(n); };
        // The buttons, each with a text id of its own, in the group; the rest as sprites.
        for (int32_t n = 2; n < Offer::NameContainer; ++n) {
            at(size_t(n));
            if (n == Offer::StartButton || n == Offer::SkipButton || n == Offer::PreviousArrow ||
                n == Offer::NextArrow || n == Offer::CloseAloneButton ||
                n == Offer::CloseOverButton)
                page.Button(int16_t(1000 + n));
            else
                page.Sprite(0);
        }
        // Each number is a panel and the one after it the group that takes the text. The x
        // positions differ by 4 for each number, from 200 for 38 to 272 for 56.
        for (int32_t n : {38, 40, 42, 44, 46, 48, 56}) {
            at(size_t(n));
            page.Panel(int16_t(200 + (n - 38) * 4), 0, 60, 40);
            page.Group();
        }
        page.Sprite(0); // 58
        at(61);
        page.Panel(10, 20, 100, 50);
        bed.texts.SetText(0, Name, "The stagecoach");
        bed.texts.SetText(0, Offer::AmountText, "$%s");
        linker = &world.AddLinker(Name, 0, 3);
        linker->enableCloseButton = true;
        // Two entries for three levels. The third value is shown as the experience and the fourth
        // as the reward, so entry 0 gives 10 and 50, entry 1 gives 20 and 70.
        linker->iterations = {{0, 0, 10, 50}, {0, 0, 20, 70}};
        // Kept at one cooldown end per entry, so that an index valid for the entries is valid here
        // too.
        linker->cooldownEnds.resize(linker->iterations.size());
        world.play->offered = linker;
    }
    // Opens the offer in the given language and discards the sounds of opening. The offered linker
    // must be set by then, which the constructor does.
    void Open(int32_t language = 0) {
        bed.Start(language);
        bed.menus->RequestPush(Offer::Id);
        bed.Step();
        bed.Step();
        bed.TakeSounds();
    }
    Offer& Menu() { return bed.Get<Offer>(); }
    GuiElement* Element(int32_t n) { return bed.Element(Offer::Id, n); }
    bool Shown(int32_t n) { return Element(n)->IsVisible(); }
    std::vector<std::string> Boxes(int32_t container) { return BoxTexts(Element(container)); }

    // The bed goes first on destruction, before the inventory, popup and quests its menus use. The
    // linker pointer is not owned; QuestWorld keeps the object.
    QuestWorld world;
    Popup popup;
    Inventory inventory;
    MenuTestBed bed;
    QuestLinker* linker = nullptr;
};

TEST(QuestOfferTimerTest, HoursMinutesAndSecondsWithTwoDigitsEach) {
    // 3725 is 1 hour, 2 minutes and 5 seconds. Minutes and seconds are padded to two digits, hours
    // are not: they read 0 below an hour and take two digits only from ten on.
    const std::pair<int32_t, const char*> cases[] = {
        {3725, "1:02:05"}, {36000, "10:00:00"}, {59, "0:00:59"},
        {600, "0:10:00"},  {3599, "0:59:59"},   {1, "0:00:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Offer::FormatTimer(seconds), text);
}

TEST_F(QuestOfferMenuTest, ThePageShowsTheSelectedIterationWithoutACooldown) {
    // Levels count from zero and the page from one, so level 1 is shown as "2".
    linker->quest->level = 1;
    linker->currentIteration = 1;
    Open();
    EXPECT_EQ(Boxes(Offer::NameBox), std::vector<std::string>{"The stagecoach"});
    EXPECT_EQ(Boxes(Offer::IterationBox), std::vector<std::string>{"2"});
    EXPECT_EQ(Boxes(Offer::RewardBox), std::vector<std::string>{"$70"});
    EXPECT_EQ(Boxes(Offer::ExperienceBox), std::vector<std::string>{"$20"});
    // The cooldown is always over: no timer, the no-cooldown element instead.
    EXPECT_TRUE(Boxes(Offer::TimerBox).empty());
    EXPECT_FALSE(Shown(Offer::CooldownElementA));
    EXPECT_FALSE(Shown(Offer::CooldownElementB));
    EXPECT_TRUE(Shown(Offer::NoCooldownElement));
    EXPECT_FALSE(Shown(Offer::WideLanguageDecoration));
    for (int32_t n : Offer::UnlockedElements) EXPECT_FALSE(Shown(n)) << n;

    // An entry index out of range reads the first entry.
    linker->currentIteration = 7;
    Menu().Refresh();
    EXPECT_EQ(linker->currentIteration, 0);
    EXPECT_EQ(Boxes(Offer::RewardBox), std::vector<std::string>{"$50"});
}

TEST_F(QuestOfferMenuTest, AnAmountFormatThatIsNotOneStringShowsTheBareNumber) {
    // The amount is passed as a string, which "%d" cannot take. Such a text is not used as a
    // format at all, and even its word "coins" is left out.
    bed.texts.SetText(7, Offer::AmountText, "%d coins");
    Open(7);
    EXPECT_EQ(Boxes(Offer::RewardBox), std::vector<std::string>{"50"});
    EXPECT_TRUE(Shown(Offer::WideLanguageDecoration));
}

TEST_F(QuestOfferMenuTest, ArrowsFollowTheIterationTheCompletedLevelsAndTheUnlockSwitch) {
    struct Case {
        int32_t level;
        uint64_t completed;
        bool unlockAll, next, previous;
    };
    // Bit n of the completed mask stands for level n. At level 1 the way on needs bit 1, as in
    // 0b011. The unlock switch replaces that need but does not lead past the last level, and the
    // way back asks only for a level above 0.
    const Case cases[] = {
        {0, 0b000, false, false, false}, // not completed: no way on
        {0, 0b001, false, true, false},  {1, 0b011, false, true, true},
        {2, 0b111, false, false, true}, // the last iteration
        {1, 0b000, true, true, true},    {2, 0b000, true, false, true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + int32_t(c.unlockAll));
        linker->quest->level = c.level;
        linker->quest->completedLevels = c.completed;
        Quest::allQuestsUnlocked = c.unlockAll;
        Menu().Refresh();
        // Each arrow has a counterpart shown exactly when the arrow is hidden, so both are checked
        // in every case.
        EXPECT_EQ(Shown(Offer::NextArrow), c.next);
        EXPECT_EQ(Shown(Offer::LastIterationElement), !c.next);
        EXPECT_EQ(Shown(Offer::PreviousArrow), c.previous);
        EXPECT_EQ(Shown(Offer::FirstIterationElement), !c.previous);
        for (int32_t n : Offer::UnlockedElements) EXPECT_EQ(Shown(n), c.unlockAll) << n;
    }
}

TEST_F(QuestOfferMenuTest, SteppingStaysWithinTheIterationsAndTheRewardEntries) {
    Open();
    Quest& quest = *linker->quest;
    // Completes all three levels, since the next arrow is hidden otherwise and could not be
    // tapped.
    quest.completedLevels = 0b111;
    Menu().Refresh();
    bed.Tap(Element(Offer::NextArrow));
    EXPECT_EQ(quest.level, 1);
    EXPECT_EQ(linker->currentIteration, 1);
    EXPECT_EQ(Boxes(Offer::IterationBox), std::vector<std::string>{"2"});
    // From here the steps go straight to the static method, which changes only the linker and its
    // quest; the limits therefore hold without the arrows' visibility to guard them.
    Offer::StepIteration(*linker, 1);
    // Level 2 has no entry of its own: the last entry pays.
    EXPECT_EQ(quest.level, 2);
    EXPECT_EQ(linker->currentIteration, 1);
    Offer::StepIteration(*linker, 1);
    EXPECT_EQ(quest.level, 2);
    EXPECT_EQ(linker->progressDone, 2);
    EXPECT_EQ(linker->progressTotal, 3);
    // Two steps lead from level 2 to 0, and the other two must leave it there.
    for (int32_t i = 0; i < 4; ++i) Offer::StepIteration(*linker, -1);
    EXPECT_EQ(quest.level, 0);
    EXPECT_EQ(linker->currentIteration, 0);
    // Every step counts, clamped or not.
    EXPECT_EQ(quest.browseCount, 3 - 4);
}

TEST_F(QuestOfferMenuTest, CloseButtonsHideWhenClosingIsNotAllowed) {
    struct Case {
        bool enabled, freeItem, allowed, overAnother, alone, over;
    };
    // The first two cases allow closing and differ only in what lies below, which decides between
    // the two buttons. Each of the others breaks one condition: not enabled, a free item pending,
    // or closing not allowed.
    const Case cases[] = {
        {true, false, true, false, true, false},   {true, false, true, true, false, true},
        {false, false, true, false, false, false}, {true, true, true, false, false, false},
        {true, false, false, true, false, false},
    };
    Open();
    for (const Case& c : cases) {
        linker->enableCloseButton = c.enabled;
        world.play->freeItemPending = c.freeItem;
        world.play->closeAllowed = c.allowed;
        // The offer alone, or over another menu.
        bed.menus->DoCloseAll();
        // Empties the stack left by the case before, as its size is what tells an offer alone from
        // one over another menu.
        if (c.overAnother) {
            bed.menus->RequestPush(QuestLogMenu::Id);
            bed.Step();
        }
        bed.menus->RequestPush(Offer::Id);
        bed.Step();
        ASSERT_EQ(bed.menus->GetStackSize(), c.overAnother ? 2 : 1);
        Menu().Refresh();
        EXPECT_EQ(Shown(Offer::CloseAloneButton), c.alone);
        EXPECT_EQ(Shown(Offer::CloseOverButton), c.over);
    }
}

TEST_F(QuestOfferMenuTest, TheBackKeyDeclinesEvenWithTheCloseButtonsHidden) {
    linker->enableCloseButton = false;
    world.play->linkedQuest = true;
    Open();
    ASSERT_FALSE(Shown(Offer::CloseAloneButton));
    // Starts from true, so that the false found below must come from declining.
    world.play->accepted = true;
    bed.services->backRequest = true;
    bed.Step();
    EXPECT_EQ(world.play->closed, (std::vector<quest_menus_test::RecordingQuestServices::Closed>{
                                      {false, false, false}}));
    EXPECT_FALSE(world.play->accepted);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_back"});
    bed.Step();
    bed.Step();
    EXPECT_NE(bed.menus->GetTopMenuId(), Offer::Id);
}

TEST_F(QuestOfferMenuTest, StartingSavesAcceptsAndClosesEveryMenu) {
    Open();
    bed.Tap(Element(Offer::StartButton));
    EXPECT_EQ(world.play->questSaves, 1);
    EXPECT_EQ(world.play->commonSaves, 1);
    EXPECT_TRUE(world.play->accepted);
    // The accept flag stays false even here: acceptance is passed on through SetOfferAccepted, and
    // this call reports the confirmation and the save.
    EXPECT_EQ(world.play->closed,
              (std::vector<quest_menus_test::RecordingQuestServices::Closed>{{false, true, true}}));
    EXPECT_EQ(bed.menus->GetStackSize(), 0);
    // Starting also sets the time at which the quest is next available; declared rewards alone do
    // not.
    EXPECT_GT(linker->nextAvailableTime, 0);
}

TEST_F(QuestOfferMenuTest, WithoutAnActiveMapRouteTheGameIsDrawnBehind) {
    Open();
    const int32_t scenes = bed.services->sceneDraws;
    Menu().Draw(0, 0);
    EXPECT_EQ(bed.services->sceneDraws, scenes + 1);
}

TEST_F(QuestOfferMenuTest, SkippingTheCooldownCostsOneCashOrAsksForMore) {
    // A cash pack the shortfall offer can sell (row 6, the first of the cash kind).
    const popup_fixture::ProductAmounts cashPack({{6, 10}});
    Open();
    bed.Tap(Element(Offer::SkipButton));
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    EXPECT_FALSE(world.play->accepted);
    EXPECT_EQ(bed.menus->GetTopMenuId(), Offer::Id);
    popup.Choose(Popup::AnswerNo);
    // The popup has to be gone before the next tap, which would otherwise meet the popup and not
    // the button.
    bed.Step();
    ASSERT_FALSE(popup.IsVisible());

    // Exactly the price, so the balance of 0 below shows that one cash and no more was taken.
    ASSERT_TRUE(inventory.AddMoney(1, Inventory::Cash));
    bed.Tap(Element(Offer::SkipButton));
    EXPECT_EQ(inventory.GetCash(), 0);
    EXPECT_TRUE(world.play->accepted);
    EXPECT_EQ(bed.menus->GetStackSize(), 0);
}

} // namespace

namespace {

// An interactible as the level would make it: its type is the registered interactible type.
struct Board : Interactible {
    static constexpr int32_t TypeIndex = 7;
    int GetTypeIndex() const override { return TypeIndex; }
};

} // namespace

TEST_F(QuestOfferMenuTest, TheDebugSettingsSwitchUnlocksTheOffersArrowAndTheLevelRequirement) {
    // The settings page: the quest switch's button is element 2.
    MenuLayout& settings = bed.layouts[SettingsMenu::LevelIndex];
    settings.Panel(0, 0, 200, 100);
    settings.Group();
    settings.Button(SettingsMenu::QuestsLockedText);
    // The index is a global shared with other tests, so its value is kept here and put back at the
    // end.
    const int32_t registered = Interactible::typeIndex;
    Interactible::typeIndex = Board::TypeIndex;
    Board board;
    board.level = 4; // above the level of no player
    linker->quest->location = &board;
    GetGuiSettings().debugMenus = true;
    Open();
    // Both start out locked: level 0 is not completed, so there is no arrow, and the board's level
    // is above the player's.
    ASSERT_FALSE(Shown(Offer::NextArrow));
    ASSERT_FALSE(linker->quest->IsLevelRequirementMet());

    bed.menus->RequestPush(SettingsMenu::Id);
    bed.Step();
    GuiElement* quests = bed.Element(SettingsMenu::Id, 2);
    ASSERT_NE(quests, nullptr);
    // The first tap unlocks and the second locks again, which shows that the switch works both
    // ways and leaves the global as it was.
    for (const bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked);
        bed.Tap(quests);
        bed.Step();
        // Before "::" only types and namespaces are looked up, so this names the Menu class, while
        // Menu() below calls the fixture's method.
        EXPECT_EQ(Menu::TextIdOf(quests),
                  unlocked ? SettingsMenu::QuestsUnlockedText : SettingsMenu::QuestsLockedText);
        EXPECT_EQ(linker->quest->IsLevelRequirementMet(), unlocked);
        // The offer lies under the settings page here, so it is refreshed by hand to take in the
        // switch.
        Menu().Refresh();
        EXPECT_EQ(Shown(Offer::NextArrow), unlocked);
    }
    // The board is a local and is destroyed before the fixture's quests, so the quest must not
    // keep pointing at it.
    linker->quest->location = nullptr;
    Interactible::typeIndex = registered;
    GetGuiSettings().debugMenus = false;
}
