/*
 * Drives the quest log through the menu bed: each test sets up quests in QuestWorld, opens the log
 * with Open, then taps elements or steps the menus and reads back texts, button styles, visibility
 * and sounds. Elements are addressed by their creation number in the fixture's layout, so that
 * layout and the numbers in the tests have to change together. Quests and the running main quest
 * are set before Open, because the log picks its tab and selection while opening. Answers to the
 * abandon question and requests to leave take effect only in a later Step.
 */
#include "gui/menus/QuestLogMenu.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiSprite.h"
#include "gui/menus/Popup.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/gui/menus/QuestMenusFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using quest_menus_test::BoxTexts;
using quest_menus_test::QuestWorld;

// The ids lie 100 apart because AddLinker also takes the two ids after each name: quest A uses 100
// for its name, 101 for its description and 102 for its win message.
constexpr int32_t QuestA = 100, QuestB = 200, QuestC = 300;
constexpr int32_t DoneOne = 10, DoneTwo = 11, Running = 12, Unlisted = 13;
constexpr int16_t AbandonText = 5;
// Layout buttons that click like the runtime ones: the tab headers, back and quest B's name.
constexpr int32_t HeaderButtons = 13, BackButton = 16, QuestBButton = 17;

class QuestLogMenuTest : public ::testing::Test {
protected:
    // The trailing numbers are the element numbers the tests use, and they follow from creation
    // order. An element inserted here shifts every number after it.
    QuestLogMenuTest() {
        MenuLayout& log = bed.layouts[QuestLogMenu::LevelIndex];
        log.Panel(0, 0, 480, 320); // 0
        log.Sprite(0);             // 1: the header
        log.Sprite(0);             // 2
        log.Sprite(0);             // 3
        log.Panel(0, 0, 200, 100); // 4: the tab groups
        // Makes two elements, a panel and then the group in it that receives the texts. Boxes must
        // be given the group's number, such as 6 and not 5: BoxTexts returns an empty list for
        // anything that is not a group, so a wrong number would let an emptiness check pass.
        const auto box = [&log](int16_t x, int16_t y) {
            log.Panel(x, y, 100, 40);
            log.Group();
        };
        box(200, 0);                                                        // 5, 6: the name
        box(200, 40);                                                       // 7, 8: the description
        box(200, 80);                                                       // 9, 10: the objectives
        log.Panel(0, 160, 100, 150);                                        // 11
        log.Group();                                                        // 12
        // The text id is what ties a button to its role here: 599, 600 and 586 are the same ids
        // the group headers carry in Groups, and the last button has quest B's name text, so a tap
        // on it can stand for a tap on quest B in the list.
        for (int16_t text : {599, 600, 586, 607, QuestB}) log.Button(text); // 13 to 17
        box(300, 0);                                                        // 18, 19
        box(300, 100);                                                      // 20, 21
        log.Button(AbandonText);                                            // 22
        // Fills the name and win message ids only; the description id between them gets no text.
        for (int32_t id : {QuestA, QuestB, QuestC}) {
            bed.texts.SetText(0, uint16_t(id), "quest " + std::to_string(id));
            bed.texts.SetText(0, uint16_t(id + 2), "won " + std::to_string(id));
        }
        bed.texts.SetText(0, DoneOne, "find the horse");
        bed.texts.SetText(0, DoneTwo, "ride to town");
        bed.texts.SetText(0, Running, "meet the sheriff");
        bed.texts.SetText(0, Unlisted, "secret");
        bed.texts.SetText(0, QuestLogMenu::LevelProgressText, "Level");
        bed.texts.SetText(0, QuestLogMenu::HiddenProgressText, "Found");
        bed.texts.SetText(0, QuestLogMenu::AbandonQuestionText, "Abandon?");
    }
    // Opens the log on top of the started menus and throws away the sounds made on the way, so
    // that a later TakeSounds holds only what the test itself caused. Call it after the quests are
    // in place.
    void Open() {
        bed.Start();
        bed.menus->RequestPush(QuestLogMenu::Id);
        bed.Step();
        bed.Step();
        bed.TakeSounds();
    }
    QuestLogMenu& Log() { return bed.Get<QuestLogMenu>(); }
    GuiElement* Element(int32_t n) { return bed.Element(QuestLogMenu::Id, n); }
    std::vector<std::string> Boxes(int32_t container) { return BoxTexts(Element(container)); }
    // The tab groups' buttons: text id and style, group by group.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> Groups() {
        std::vector<std::vector<std::pair<int32_t, int32_t>>> groups;
        auto* panel = static_cast<GuiScrollPanel*>(Element(QuestLogMenu::TabPanel));
        // Every sub-container adds an entry, even one without buttons, so the outer size is the
        // number of groups. The casts are unchecked and rely on the tab panel being a scroll panel
        // that holds groups.
        for (const GuiElement* sub : panel->GetSubContainers()) {
            groups.emplace_back();
            for (const GuiElement* child : static_cast<const GuiGroup*>(sub)->GetChildren())
                if (const auto* button = dynamic_cast<const GuiButton*>(child))
                    groups.back().push_back({button->GetTextId(), button->GetCurrentBase()});
        }
        return groups;
    }

    // The bed is declared last and so destroyed first: the menus go while the popup and the quests
    // they may point at still exist, and only then does QuestWorld clear the globals and its
    // services.
    QuestWorld world;
    Popup popup;
    MenuTestBed bed;
};

TEST_F(QuestLogMenuTest, WithoutQuestsThereAreNoGroupsAndNoDetail) {
    Open();
    EXPECT_TRUE(Groups().empty());
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), nullptr);
    EXPECT_FALSE(Element(2)->IsVisible());
    EXPECT_FALSE(Element(3)->IsVisible());
    EXPECT_TRUE(Boxes(6).empty());
    EXPECT_TRUE(Boxes(10).empty());
    // The current tab without a current quest selects nothing either.
    bed.Tap(Element(HeaderButtons));
    EXPECT_EQ(Log().GetTab(), QuestLogMenu::CurrentTab);
    EXPECT_TRUE(Boxes(6).empty());
}

TEST_F(QuestLogMenuTest, TheCurrentQuestListsDoneObjectivesThenOpenOnes) {
    // The steps are added out of display order on purpose. The two unlisted ones cover both
    // reasons to leave a step out: one is done but not shown in the journal, the other is shown
    // but inactive. The done steps keep their own order, and the active one moves from first to
    // last.
    QuestLinker& current = world.AddLinker(QuestA, 0, 1);
    world.AddStep(current, Running, QuestStep::StateActive, true);
    world.AddStep(current, DoneOne, QuestStep::StateDone, true);
    world.AddStep(current, Unlisted, QuestStep::StateDone, false);
    world.AddStep(current, DoneTwo, QuestStep::StateDone, true);
    world.AddStep(current, Unlisted, QuestStep::StateInactive, true);
    current.state = QuestLinker::StateStarted;
    // A running main quest at opening is what makes the log start on the current tab; without one,
    // the next test starts on the started tab.
    Quest::runningMainQuest = current.quest;
    Open();

    EXPECT_EQ(Log().GetTab(), QuestLogMenu::CurrentTab);
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), &current);
    EXPECT_EQ(static_cast<GuiSprite*>(Element(QuestLogMenu::HeaderElement))->frame, 0);
    EXPECT_EQ(Boxes(6), std::vector<std::string>{"quest 100"});
    EXPECT_EQ(Boxes(10), (std::vector<std::string>{"(x) find the horse", "(x) ride to town",
                                                   "( ) meet the sheriff"}));
    // A one-level quest has no progress line; a current quest shows no win message.
    EXPECT_TRUE(Boxes(19).empty());
    EXPECT_TRUE(Element(QuestLogMenu::AbandonButton)->IsVisible());
    // The button's visibility is worked out when the quest is shown, so the changed answer from
    // the services needs a new ShowSelectedQuest to be seen.
    world.play->canLeave = false;
    Log().ShowSelectedQuest();
    EXPECT_FALSE(Element(QuestLogMenu::AbandonButton)->IsVisible());
    // Type 0 is not listed as started: only the current group, its header selected.
    EXPECT_EQ(Groups(), (std::vector<std::vector<std::pair<int32_t, int32_t>>>{{{599, 1099}}}));
}

TEST_F(QuestLogMenuTest, GroupsListStartedAndCompletedQuestsWithTheSelectionMarked) {
    // One quest for each listing rule: types 1 and 2 are listed when started, and type 0 appears
    // here because it is completed.
    QuestLinker& a = world.AddLinker(QuestA, 1, 1);
    QuestLinker& b = world.AddLinker(QuestB, 2, 1);
    QuestLinker& c = world.AddLinker(QuestC, 0, 1);
    a.state = b.state = QuestLinker::StateStarted;
    c.state = QuestLinker::StateCompleted;
    Open();
    // The last started quest is selected on the started tab, whose group is open.
    EXPECT_EQ(Log().GetTab(), QuestLogMenu::StartedTab);
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), &b);
    bed.Step();
    EXPECT_EQ(static_cast<GuiSprite*>(Element(QuestLogMenu::HeaderElement))->frame, 1);
    using Buttons = std::vector<std::vector<std::pair<int32_t, int32_t>>>;
    // The second number is the style and carries the state: the open group's header has 1072
    // against 1009 for the collapsed one, and the selected quest has 1027 against 1018 for the
    // others.
    EXPECT_EQ(Groups(), (Buttons{{{600, 1072}, {QuestA, 1018}, {QuestB, 1027}},
                                 {{586, 1009}, {QuestC, 1018}}}));
    auto* panel = static_cast<GuiScrollPanel*>(Element(QuestLogMenu::TabPanel));
    EXPECT_FALSE(static_cast<GuiGroup*>(panel->GetSubContainers()[0])->IsCollapsed());
    EXPECT_TRUE(static_cast<GuiGroup*>(panel->GetSubContainers()[1])->IsCollapsed());
    EXPECT_FALSE(Element(QuestLogMenu::AbandonButton)->IsVisible());

    // The completed tab selects the last quest with a finished level; the completed quest
    // without one shows its win message all the same.
    c.completions = 0;
    a.completions = 2;
    bed.Tap(Element(HeaderButtons + 2));
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), &a);
    EXPECT_EQ(Boxes(10), std::vector<std::string>{"won 100"});
    // A quest's name button selects that quest.
    bed.TakeSounds();
    bed.Tap(Element(QuestBButton));
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), &b);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_select"});
    // The selection outlives the log, until the World that holds it goes.
    QuestLogMenu::ForgetWorld(reinterpret_cast<const World*>(&popup));
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), &b);
    // The fixture gives its linkers no world, so null is the value that matches the selected one
    // and drops it.
    QuestLogMenu::ForgetWorld(nullptr);
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), nullptr);
}

TEST_F(QuestLogMenuTest, TheProgressLineCountsLevelsAndNeverPassesTheCount) {
    struct Case {
        int32_t type, levels, level;
        bool current;
        const char* line; // "" for none
    };
    // For type 0 the current tab counts the level being played, so level 1 of 3 reads 2/3 there
    // and 1/3 elsewhere. Level 3 would read 4/3 and is held at 3/3, as level 5 of 4 is held at
    // 4/4. Types 1 and 2 use the "Found" text; a single level or type 3 gives no line.
    const Case cases[] = {
        {0, 3, 1, true, "Level 2/3"}, {0, 3, 1, false, "Level 1/3"}, {0, 3, 2, true, "Level 3/3"},
        {0, 3, 3, true, "Level 3/3"}, {0, 1, 0, true, ""},           {1, 4, 2, false, "Found 2/4"},
        {2, 4, 5, true, "Found 4/4"}, {3, 4, 1, true, ""},
    };
    QuestLinker& linker = world.AddLinker(QuestA, 0, 1);
    linker.state = QuestLinker::StateStarted;
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        linker.type = c.type;
        linker.quest->numLevels = c.levels;
        linker.quest->level = c.level;
        // The quest is the running one in every case, so what separates the cases marked current
        // from the rest is the tab that is open, not this global.
        Quest::runningMainQuest = linker.quest;
        bed.Tap(Element(HeaderButtons + (c.current ? 0 : 1)));
        bed.Step();
        // Type 0 quests are not listed on the started tab, so the tap alone would not select this
        // one.
        if (!c.current) Log().SelectLinker(&linker);
        EXPECT_STREQ(Log().GetProgressLine(), c.line);
        const std::vector<std::string> shown = Boxes(19);
        // With no line the box is left out altogether; an empty text box would still count as one.
        EXPECT_EQ(shown.size(), c.line[0] ? 1u : 0u);
    }
}

TEST_F(QuestLogMenuTest, LongTextsAreCutToTheirBuffersOnWholeCharacters) {
    QuestLinker& linker = world.AddLinker(QuestA, 0, 2);
    world.AddStep(linker, Running, QuestStep::StateActive, true);
    Quest::runningMainQuest = linker.quest;
    // 'é' is two bytes: the 40-byte buffer ends inside it.
    const std::string level = "L" + std::string(37, 'e');
    bed.texts.SetText(0, QuestLogMenu::LevelProgressText, level + "\xC3\xA9");
    bed.texts.SetText(0, Running, std::string(600, 'x'));
    Open();
    EXPECT_EQ(std::string(Log().GetProgressLine()), level);
    const std::vector<std::string> lines = Boxes(10);
    ASSERT_EQ(lines.size(), 1u);
    // The "( ) " mark counts towards the size: the mark and the text share the buffer, less one
    // byte for the terminator.
    EXPECT_EQ(lines[0].size(), QuestLogMenu::ObjectiveSize - 1);
    EXPECT_EQ(lines[0].substr(0, 6), "( ) xx");
}

TEST_F(QuestLogMenuTest, AbandoningAsksAndOnlyYesStopsTheCurrentQuest) {
    QuestLinker& linker = world.AddLinker(QuestA, 0, 1);
    Quest::runningMainQuest = linker.quest;
    Open();
    bed.Tap(Element(QuestLogMenu::AbandonButton));
    EXPECT_TRUE(Log().IsAbandonQuestionOpen());
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetText(), "Abandon?");
    bed.Step(); // still open: the question waits
    EXPECT_TRUE(Log().IsAbandonQuestionOpen());

    // Choose only records the answer. The log looks at it in its next Step, so nothing may be
    // checked before that.
    popup.Choose(Popup::AnswerNo);
    bed.Step();
    EXPECT_FALSE(Log().IsAbandonQuestionOpen());
    EXPECT_TRUE(world.play->stopped.empty());

    bed.Tap(Element(QuestLogMenu::AbandonButton));
    popup.Choose(Popup::AnswerYes);
    // Clears the sounds of the tap and the popup, leaving only the confirmation made when the log
    // acts on the answer.
    bed.TakeSounds();
    bed.Step();
    EXPECT_EQ(world.play->stopped, std::vector<QuestLinker*>{&linker});
    EXPECT_EQ(world.play->stopFlags, std::vector<int32_t>{0});
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_confirm"});
}

TEST_F(QuestLogMenuTest, AbandoningWithoutALinkerDropsTheFollowedObjective) {
    // A quest that is not running, there to show that abandoning does not fall back to some other
    // linker.
    world.AddLinker(QuestA, 0, 1);
    Quest loose;
    Quest::runningMainQuest = &loose;
    world.play->currentStep = world.play->linkedQuest = true;
    Open();
    // One thing is dropped per answer. In the first pass a current step exists, so it is cleared
    // and the linked quest stays; in the second the step is already gone, so the linked quest is
    // cleared instead.
    for (bool stepLeft : {false, true}) {
        // Makes the log and its button ready for a tap again, whatever the quest shown or the pass
        // before left them in.
        Log().SetState(Menu::Active);
        Element(QuestLogMenu::AbandonButton)->SetVisible(true);
        bed.Tap(Element(QuestLogMenu::AbandonButton));
        popup.Choose(Popup::AnswerYes);
        bed.Step();
        EXPECT_FALSE(world.play->currentStep);
        EXPECT_EQ(world.play->linkedQuest, !stepLeft);
    }
    EXPECT_TRUE(world.play->stopped.empty());
}

TEST_F(QuestLogMenuTest, TheHubAndTheGameStayDrawnUnderneath) {
    Open();
    // Only the difference counts, since frames may have been drawn while the log was opening.
    const int32_t scenes = bed.services->sceneDraws;
    Log().Draw(0, 0);
    EXPECT_EQ(bed.services->sceneDraws, scenes + 1);
}

TEST_F(QuestLogMenuTest, BackAndTheBackButtonLeaveTheLog) {
    Open();
    bed.services->backRequest = true;
    bed.Step();
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_back"});
    // The sound comes in the step that reads the request, while the menu itself is gone only after
    // further steps.
    bed.Step();
    bed.Step();
    EXPECT_NE(bed.menus->GetTopMenuId(), QuestLogMenu::Id);
    // Opens the log afresh so that the button is tested on its own, with no back request pending
    // from the first half.
    bed.menus->RequestPush(QuestLogMenu::Id);
    bed.Step();
    bed.Step();
    EXPECT_EQ(bed.menus->GetTopMenuId(), QuestLogMenu::Id);
    bed.Tap(Element(BackButton));
    bed.Step();
    bed.Step();
    EXPECT_NE(bed.menus->GetTopMenuId(), QuestLogMenu::Id);
}

} // namespace
