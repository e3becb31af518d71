// The credits, the help and the death panel on their layouts: the lines each list is built
// from, the looping scroll, the clicks, and the death panel's continue button.
#include "engine/core/TextTable.h"
#include "gui/GuiGroup.h"
#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiTextBox.h"
#include "gui/menus/CreditsMenu.h"
#include "gui/menus/HelpMenu.h"
#include "gui/menus/MessagePanelMenu.h"
#include "platform/AndroidLog.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Credits and help: the panel (0) with its line group (1); credits' decoration is element 4.
// The two buttons lie in panels of their own, so that one finger on each clicks both in a step.
void ListLayout(MenuLayout& layout) {
    layout.Panel(0, 0, 200, 100);
    layout.Group();
    layout.SkipTo(4);
    layout.Sprite(3);
    layout.Panel(300, 0, 100, 100);
    layout.Group();
    layout.Button(607);
    layout.Panel(300, 150, 100, 100);
    layout.Group();
    layout.Button(33);
}
constexpr int32_t BackButton = 7, OtherButton = 10;

class TextScreensTest : public ::testing::Test {
protected:
    TextScreensTest() {
        ListLayout(bed.layouts[CreditsMenu::LevelIndex]);
        ListLayout(bed.layouts[HelpMenu::LevelIndex]);
        MenuLayout& death = bed.layouts[MessagePanelMenu::LevelIndex];
        death.Panel(0, 0, 200, 100);
        death.Group();
        death.Panel(0, 200, 200, 100);
        death.Group();
        death.Button(MessagePanelMenu::ContinueText); // 4
        death.Panel(240, 200, 200, 100);
        death.Group();
        death.Button(5); // 7

        bed.texts.SetText(0, 4096, "Made by");
        bed.texts.SetText(0, 4097, "Version %s");
        bed.texts.SetText(0, 4098, " ");
        bed.texts.SetText(0, 4099, "");
        bed.texts.SetText(0, 4100, "  ");
        bed.texts.SetText(0, 4349, "The end");
        for (int32_t id = 5197; id <= 5237; ++id)
            bed.texts.SetText(0, uint16_t(id), "help " + std::to_string(id));
        bed.texts.SetText(0, 5198, " ");
        bed.texts.SetText(8, 4096, "Made by");
    }
    void Open(int32_t id) {
        bed.menus->RequestPush(id);
        bed.Step();
        bed.Step();
        bed.TakeSounds();
    }
    std::vector<std::string> Lines(int32_t menuId) const {
        std::vector<std::string> lines;
        const auto* group = dynamic_cast<const GuiGroup*>(bed.Element(menuId, 1));
        EXPECT_NE(group, nullptr);
        if (!group) return lines;
        for (const GuiElement* child : group->GetChildren())
            if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
                lines.push_back(box->GetText() ? box->GetText() : "(null)");
        return lines;
    }
    GuiScrollPanel& Panel(int32_t menuId) {
        return *dynamic_cast<GuiScrollPanel*>(bed.Element(menuId, 0));
    }

    MenuTestBed bed;
};

TEST_F(TextScreensTest, CreditsSkipEmptyAndSingleSpaceLinesAndCarryTheVersion) {
    bed.Start();
    Open(CreditsMenu::Id);
    const std::vector<std::string> expected{"Made by", "Version 1.0.3", "  ", "The end"};
    EXPECT_EQ(Lines(CreditsMenu::Id), expected);
    ASSERT_NE(bed.Get<CreditsMenu>().GetLastLine(), nullptr);
    EXPECT_STREQ(bed.Get<CreditsMenu>().GetLastLine()->GetText(), "The end");
    // Only language 8 shows the decoration.
    EXPECT_FALSE(bed.Element(CreditsMenu::Id, 4)->IsVisible());

    // Returning builds the list again, not a second copy; covering leaves it.
    bed.Get<CreditsMenu>().SetState(Menu::Covered);
    bed.Get<CreditsMenu>().SetState(Menu::Returning);
    EXPECT_EQ(Lines(CreditsMenu::Id), expected);
}

TEST_F(TextScreensTest, TheVersionLineIsCutToItsBufferAndARefusedFormatGivesNoLine) {
    bed.texts.SetText(0, 4098, "Version %d");
    bed.Start();
    bed.services->version = std::string(300, 'v');
    const std::string line = CreditsMenu::VersionLine(bed.services->version.c_str());
    EXPECT_EQ(line.size(), CreditsMenu::VersionLineSize - 1);
    EXPECT_EQ(line.substr(0, 10), "Version vv");

    // A format that asks for more than the one text is refused with a log line.
    for (const char* format : {"Version %s %s", "Version %d", "%n"}) {
        bed.texts.SetText(0, 4097, format);
        ASSERT_TRUE(bed.texts.Save(bed.dir.File("texts")));
        ASSERT_TRUE(bed.textTable->Load(0));
        AndroidLogClearCapture();
        EXPECT_EQ(CreditsMenu::VersionLine("1.0.3"), "") << format;
        EXPECT_FALSE(AndroidLogCapture().empty()) << format;
    }
    Open(CreditsMenu::Id);
    EXPECT_EQ(Lines(CreditsMenu::Id),
              (std::vector<std::string>{"Made by", "Version %d", "  ", "The end"}));
}

TEST_F(TextScreensTest, CreditsInLanguageEightShowTheDecorationAtTheListsEnd) {
    bed.Start(8);
    Open(CreditsMenu::Id);
    GuiElement* decoration = bed.Element(CreditsMenu::Id, 4);
    EXPECT_TRUE(decoration->IsVisible());
    bed.Step();
    EXPECT_EQ(decoration->GetY(), bed.Get<CreditsMenu>().GetLastLine()->GetY());
}

TEST_F(TextScreensTest, TheListScrollsByItselfLoopsAndStopsUnderAFinger) {
    bed.Start();
    Open(CreditsMenu::Id);
    GuiScrollPanel& panel = Panel(CreditsMenu::Id);
    // The list starts below the panel and has moved in the step that ended the push.
    const float start = panel.GetHeight();
    EXPECT_FLOAT_EQ(panel.GetBase(), start - 0.03f * MenuTestBed::StepMs);
    bed.Step();
    EXPECT_FLOAT_EQ(panel.GetBase(), start - 0.03f * MenuTestBed::StepMs * 2);
    // Down to the end of the content, then from the start again.
    bool looped = false;
    float lowest = start;
    for (int step = 0; step < 5000 && !looped; ++step) {
        const float before = panel.GetBase();
        bed.Step();
        lowest = std::min(lowest, panel.GetBase());
        looped = panel.GetBase() > before;
    }
    ASSERT_TRUE(looped);
    EXPECT_EQ(panel.GetBase(), start);
    EXPECT_LE(lowest, -panel.GetContentHeight() + 0.03f * MenuTestBed::StepMs);

    // A finger on the list holds it; lifting it lets it scroll on.
    bed.Step();
    bed.touches.PushTouchDown(50, 20, 20);
    bed.Step();
    const float held = panel.GetBase();
    bed.Step();
    bed.Step();
    EXPECT_EQ(panel.GetBase(), held);
    bed.touches.PushTouchUp(50, 20, 20);
    bed.Step();
    bed.Step();
    EXPECT_LT(panel.GetBase(), held);

    // Covering leaves the place; entering and returning start the list again.
    Menu& credits = bed.Get<CreditsMenu>();
    const float place = panel.GetBase();
    credits.SetState(Menu::Covered);
    EXPECT_EQ(panel.GetBase(), place);
    credits.SetState(Menu::Returning);
    EXPECT_EQ(panel.GetBase(), start);
}

TEST_F(TextScreensTest, AnyClickSoundsBackAndOnlyTheBackButtonOrKeyCloses) {
    bed.Start();
    for (int32_t id : {CreditsMenu::Id, HelpMenu::Id}) {
        Open(id);
        bed.Tap(bed.Element(id, OtherButton));
        EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{Menu::BackSound}) << id;
        EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::NoTransition) << id;
        bed.Tap({bed.Element(id, BackButton), bed.Element(id, OtherButton)});
        // The examination ends at the back button.
        EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{Menu::BackSound}) << id;
        EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::PopRunning) << id;
        bed.menus->DoCloseAll();

        // The back key closes without a sound, whatever was clicked in its step.
        Open(id);
        bed.Press({bed.Element(id, OtherButton)});
        bed.Step();
        bed.services->backRequest = true;
        bed.Lift({bed.Element(id, OtherButton)});
        bed.Step();
        EXPECT_FALSE(bed.services->backRequest);
        EXPECT_TRUE(bed.TakeSounds().empty()) << id;
        EXPECT_EQ(bed.menus->GetTransition(), InterfaceManager::PopRunning) << id;
        bed.menus->DoCloseAll();
    }
}

TEST_F(TextScreensTest, HelpSkipsBlankTextsAndTakesTheCompactVariants) {
    bed.Start();
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        bed.services->compactDevice = compact;
        Open(HelpMenu::Id);
        std::vector<std::string> expected;
        for (int32_t id = 5197; id <= 5230; ++id) {
            if (id == 5198) continue;
            int32_t shown = id;
            if (compact) {
                for (auto [text, variant] : {std::pair{5200, 5231},
                                             {5202, 5232},
                                             {5204, 5233},
                                             {5206, 5234},
                                             {5208, 5235},
                                             {5210, 5236},
                                             {5224, 5237}})
                    if (text == id) shown = variant;
            }
            expected.push_back("help " + std::to_string(shown));
        }
        EXPECT_EQ(Lines(HelpMenu::Id), expected);
        bed.menus->DoCloseAll();
    }
}

TEST_F(TextScreensTest, TheDeathPanelContinuesOnlyForItsButton) {
    bed.Start();
    auto& panel = bed.Get<MessagePanelMenu>();
    // Driven by the gameplay state, outside the stack.
    auto update = [&] {
        bed.touches.Update();
        return panel.Update(MenuTestBed::StepMs);
    };
    GuiTextBox* message = panel.SetText("You died");
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(panel.SetText(nullptr)->GetText(), "");
    panel.SetText("You died");
    std::vector<std::string> lines;
    for (const GuiElement* child :
         dynamic_cast<const GuiGroup*>(bed.Element(MessagePanelMenu::Id, 1))->GetChildren())
        lines.push_back(static_cast<const GuiTextBox*>(child)->GetText());
    EXPECT_EQ(lines, std::vector<std::string>{"You died"}); // the earlier ones went
    EXPECT_EQ(update(), Menu::Running);                     // lays the page out

    struct Case {
        std::vector<int32_t> elements;
        int32_t result;
        size_t sounds;
    } cases[] = {{{7}, Menu::Running, 1},
                 {{4, 7}, Menu::Finished, 2},
                 {{4}, Menu::Finished, 1},
                 {{}, Menu::Running, 0}};
    for (const Case& c : cases) {
        std::vector<GuiElement*> taps;
        for (int32_t n : c.elements) taps.push_back(bed.Element(MessagePanelMenu::Id, n));
        bed.Press(taps);
        EXPECT_EQ(update(), Menu::Running);
        bed.Lift(taps);
        EXPECT_EQ(update(), c.result) << c.elements.size();
        EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>(c.sounds, Menu::SelectSound));
        update(); // a clicked button is ready again one step later
    }
}

} // namespace
