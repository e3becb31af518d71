/*
 * Checks the menu stack by sending it requests and reading the states each menu receives. A push
 * or pop is only noted when requested; Update starts it, and the transition ends once the moving
 * menu reports Finished. Update returns 0 while a menu is on the stack and 1 when it is empty. The
 * later tests load the real menu table, with no layout pack and with one that has a missing and a
 * damaged file.
 */
#include "gui/InterfaceManager.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/TouchManager.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/MenuTable.h"
#include "gui/menus/MessagePanelMenu.h"
#include "gui/menus/QuestOfferMenu.h"
#include "sound/SoundManager.h"

#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr int32_t StepMs = 40;
constexpr int32_t MusicId = 12;

// A menu that records its states and finishes its transitions only when told.
class RecordingMenu : public Menu {
public:
    explicit RecordingMenu(int32_t id) : Menu(id, 0) {}
    int32_t Update(int32_t dtMs) override {
        Menu::Update(dtMs);
        ++updates;
        // The manager sees this result as the end of a transition, so setting finish to false
        // holds a push or pop open for as long as a test needs.
        return finish ? Finished : Running;
    }
    // Records the state without passing it on to the base class.
    void SetState(int32_t state) override { states.push_back(state); }
    std::vector<int32_t> states;
    int32_t updates = 0;
    bool finish = true;
};

class InterfaceManagerTest : public ::testing::Test {
protected:
    InterfaceManagerTest() {
        for (int32_t id : {3, 7, 9}) {
            auto menu = std::make_unique<RecordingMenu>(id);
            // The raw pointer has to be taken before the move, which leaves menu empty. The
            // manager owns the menus from then on.
            recorded.push_back(menu.get());
            menus.AddMenu(std::move(menu));
        }
    }
    // The cast holds because the fixture adds nothing but RecordingMenu objects; the id must be 3,
    // 7 or 9, since the result is dereferenced unchecked.
    RecordingMenu& M(int32_t id) { return *static_cast<RecordingMenu*>(menus.FindMenu(id)); }
    using States = std::vector<int32_t>;

    TouchManager touches;
    SoundManager sounds;
    InterfaceManager menus;
    std::vector<RecordingMenu*> recorded;
};

TEST_F(InterfaceManagerTest, OnlyTheLastRequestOfAStepRuns) {
    menus.RequestPush(3);
    // Replaces the request for 3, which therefore gets no state at all.
    menus.RequestPush(7);
    EXPECT_EQ(menus.Update(StepMs), 0); // the pushed menu enters in this very update
    EXPECT_EQ(menus.GetTopMenuId(), 7);
    EXPECT_EQ(M(7).states, States{Menu::Entering});
    EXPECT_TRUE(M(3).states.empty());
    menus.Update(StepMs);
    EXPECT_EQ(M(7).states, (States{Menu::Entering, Menu::Active}));
    menus.RequestPush(42); // no such menu
    menus.Update(StepMs);
    EXPECT_EQ(menus.GetStackSize(), 1);
}

TEST_F(InterfaceManagerTest, APushCoversAndThenHidesTheMenuBelow) {
    menus.RequestPush(3);
    menus.Update(StepMs);
    // The first update starts the push and the second ends it, so 3 is active before the next
    // push.
    menus.Update(StepMs);
    M(7).finish = false;
    menus.RequestPush(7);
    menus.Update(StepMs);
    EXPECT_EQ(M(3).states.back(), Menu::Covered);
    const int32_t coveredUpdates = M(3).updates;
    menus.RequestPop(); // waits for the push
    menus.Update(StepMs);
    // The covered menu is still updated while the push above it is running.
    EXPECT_EQ(M(3).updates, coveredUpdates + 1);
    EXPECT_EQ(menus.GetPending(), InterfaceManager::PopCommand);
    M(7).finish = true;
    menus.Update(StepMs); // the push ends, then the pop starts
    EXPECT_EQ(M(3).states.back(), Menu::Hidden);
    // One update brought both Active, from the end of the push, and Leaving, from the start of the
    // waiting pop.
    EXPECT_EQ(M(7).states, (States{Menu::Entering, Menu::Active, Menu::Leaving}));
    EXPECT_EQ(menus.Update(StepMs), 0);
    EXPECT_EQ(menus.GetTopMenuId(), 3);
    EXPECT_EQ(M(3).states.back(), Menu::Active);
}

TEST_F(InterfaceManagerTest, PoppingTheOnlyMenuStopsTheMusicAtTheRequest) {
    menus.RequestPush(3);
    menus.Update(StepMs);
    menus.Update(StepMs);
    menus.SetMenuMusic(MusicId);
    EXPECT_FALSE(menus.ShouldStartMenuMusic());
    M(3).finish = false;
    menus.RequestPop();
    // The music is cleared by the request itself, before any update and long before the menu has
    // left.
    EXPECT_EQ(menus.GetMenuMusic(), InterfaceManager::NoMusic);
    EXPECT_EQ(sounds.GetEmitter(MusicId), SoundManager::NullEmitter);
    EXPECT_EQ(menus.Update(StepMs), 0);
    EXPECT_EQ(menus.Update(StepMs), 0); // still leaving
    M(3).finish = true;
    // The stack becomes empty in the update in which the menu reports Finished, and that same
    // update already returns 1.
    EXPECT_EQ(menus.Update(StepMs), 1);
    EXPECT_TRUE(menus.ShouldStartMenuMusic());
    menus.RequestPop(); // nothing open: stays empty
    EXPECT_EQ(menus.Update(StepMs), 1);
}

TEST_F(InterfaceManagerTest, CloseAllKeepsTheMusicFromStartingUntilATransitionEnds) {
    menus.RequestPush(3);
    menus.Update(StepMs);
    // Takes effect at once, without an update, even though the push of 3 has not ended yet.
    menus.DoCloseAll();
    EXPECT_FALSE(menus.IsMenuOpen());
    EXPECT_FALSE(menus.ShouldStartMenuMusic());
    menus.RequestPush(9);
    menus.Update(StepMs);
    EXPECT_FALSE(menus.ShouldStartMenuMusic());
    // This update ends the push of 9, and with it the block on the music that closing all menus
    // had set.
    menus.Update(StepMs);
    EXPECT_TRUE(menus.ShouldStartMenuMusic());
}

TEST_F(InterfaceManagerTest, APushDuringAPopRunsAtOnceAndKeepsTheLeavingMenuHidden) {
    menus.RequestPush(3);
    menus.Update(StepMs);
    menus.Update(StepMs);
    M(3).finish = false;
    menus.RequestPop();
    menus.Update(StepMs);
    // A pop waits for a running push, but a push doesn't wait for a running pop. The leaving menu
    // 3 stays on the stack and becomes the covered one, which makes the stack size 2.
    menus.RequestPush(7);
    menus.Update(StepMs);
    EXPECT_EQ(M(3).states.back(), Menu::Covered);
    M(3).finish = true;
    menus.Update(StepMs);
    EXPECT_EQ(M(3).states.back(), Menu::Hidden);
    EXPECT_EQ(menus.GetStackSize(), 2);
    EXPECT_EQ(menus.GetTopMenuId(), 7);
}

TEST_F(InterfaceManagerTest, AReplaceSwapsTheTopEvenDuringATransition) {
    menus.RequestPush(3);
    menus.Update(StepMs);
    M(3).finish = false;
    menus.RequestReplace(7);
    menus.Update(StepMs);
    EXPECT_EQ(menus.GetTopMenuId(), 7);
    EXPECT_EQ(menus.GetStackSize(), 1);
    EXPECT_EQ(M(7).states, (States{Menu::Entering, Menu::Active}));
    // The replaced menu gets neither Leaving nor Hidden. It can still be read here because the
    // manager keeps its menus when they are off the stack.
    EXPECT_EQ(M(3).states, States{Menu::Entering});
}

TEST(InterfaceManagerMenusTest, TheTwentyFiveMenusAreBuiltWithoutLayouts) {
    InterfaceManager menus;
    menus.LoadLevels(BuildMenuTable); // no interface pack here: empty pages
    int32_t count = 0;
    // These are 26 ids, of which 24 is unused, which leaves 25 menus.
    for (int32_t id = 0; id <= 25; ++id)
        if (Menu* menu = menus.FindMenu(id)) {
            ++count;
            EXPECT_NE(menu->GetPage(), nullptr) << id;
        }
    EXPECT_EQ(count, 25);
    EXPECT_EQ(menus.FindMenu(24), nullptr);
    // The level index is separate from the menu id, so both are looked up by the menu's type.
    EXPECT_EQ(menus.Find<MessagePanelMenu>()->GetLevelIndex(), 21);
    EXPECT_EQ(menus.Find<QuestOfferMenu>()->GetLevelIndex(), 34);
    EXPECT_EQ(menus.Find<LanguageMenu>()->GetLevelIndex(), 2);
}

TEST(InterfaceManagerMenusTest, WithoutAFactoryNoMenuIsBuiltAndAPushOpensNothing) {
    InterfaceManager menus;
    menus.LoadLevels(nullptr);
    // The levels count as loaded even though no menu was built.
    EXPECT_TRUE(menus.AreLevelsLoaded());
    for (int32_t id = 0; id <= 25; ++id) EXPECT_EQ(menus.FindMenu(id), nullptr) << id;
    menus.RequestPush(3);
    EXPECT_EQ(menus.Update(StepMs), 1);
    EXPECT_FALSE(menus.IsMenuOpen());
}

TEST(InterfaceManagerMenusTest, AMissingLayoutMovesTheLaterOnesDownAndADamagedOneIsCut) {
    constexpr int32_t LanguageNameText = 77;
    DataPackWriter pack;
    LayoutWriter empty;
    empty.Add(InterfaceLevel::SkippedRecord, 0, 0);
    LayoutWriter names;
    names.Add(InterfaceLevel::ScrollPanelRecord, 0, 0);
    names.Add(InterfaceLevel::ListRecord, 0, 0);
    names.SetWord(names.Add(InterfaceLevel::ButtonRecord, 0, 0), "text", LanguageNameText);
    // Copied once names is complete. Record 2 is the button, and its claimed count of 400 runs
    // past the end of the file.
    LayoutWriter cut = names;
    cut.LieAboutCount(2, 400);
    for (int32_t n = 1; n <= InterfaceManager::LevelFileCount; ++n) {
        const std::string name = "interface_level" + std::to_string(n) + ".level";
        if (n == 2) continue; // missing: the language menu's index 2 is file 4
        pack.Add(name, (n == 4 ? names : n == 5 ? cut : empty).Build());
    }
    TempDir dir;
    ASSERT_TRUE(pack.Save(dir.File(InterfaceManager::PackName)));
    AndroidLogClearCapture();
    InterfaceManager menus;
    char previous[PATH_MAX];
    // The pack is found by its bare name in the working directory. That directory belongs to the
    // whole process, so it is restored right after loading, before the checks that could leave the
    // test early.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    menus.LoadLevels(BuildMenuTable);
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(menus.levels.size(), size_t(InterfaceManager::LevelFileCount - 1));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "interface_level2.level is missing"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "interface_level5.level is damaged"));
    // Without file 2, files 1, 3, 4 and 5 take the indices 0 to 3, so the damaged file 5 is found
    // at 3.
    EXPECT_EQ(menus.levels[3]->GetRecordCount(), 2); // the lying button is left out
    const GuiPage* page = menus.Find<LanguageMenu>()->GetPage();
    ASSERT_EQ(page->GetElementCount(), 3);
    const auto* button = dynamic_cast<const GuiButton*>(page->GetElement(2));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTextId(), LanguageNameText);
}

} // namespace
