// A script's question over the built level: the popup's first question box from the interface
// pack shows the question with the caller's yes and no buttons, which answer it.
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiTextBox.h"
#include "gui/TouchManager.h"
#include "gui/menus/Popup.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

// The question box's text list and the lists of its yes and no buttons, and the buttons' middles
// in HUD units.
constexpr int32_t QuestionTextList = 123, YesList = 125, NoList = 127;
constexpr int YesX = 160, NoX = 320, ButtonY = 200;

using GameDemoPopupQuestionTest = DemoGameplayTest;

TEST_F(GameDemoPopupQuestionTest, AScriptsQuestionShowsItsTextAndButtonsWhichAnswerIt) {
    Popup* popup = Popup::GetInstance();
    ASSERT_NE(popup, nullptr);
    struct Case {
        int x;
        int32_t answer;
    };
    for (const Case c : {Case{YesX, Popup::AnswerYes}, Case{NoX, Popup::AnswerNo}}) {
        gameplay->StartQuestion("Ride on to the ranch?", "Ride on", "Stay", "");
        ASSERT_TRUE(popup->IsVisible());
        ASSERT_EQ(popup->GetKind(), Popup::KindQuestion);
        const GuiPage* page = popup->GetPage();
        for (const int32_t list : {QuestionTextList, YesList, NoList}) {
            const auto* holder = dynamic_cast<const GuiList*>(page->GetElement(list));
            ASSERT_NE(holder, nullptr) << list;
            EXPECT_EQ(holder->GetDisplay().size(), 1u) << list;
        }
        const auto* question = dynamic_cast<const GuiTextBox*>(
            static_cast<const GuiList*>(page->GetElement(QuestionTextList))->GetDisplay()[0]);
        ASSERT_NE(question, nullptr);
        EXPECT_STREQ(question->GetText(), "Ride on to the ranch?");
        Frames(10); // the popup slides in
        // The buttons' one-line labels are drawn as they are (the question is wrapped).
        for (const char* text : {"Ride on", "Stay"}) EXPECT_TRUE(DrawnInNextFrame(text)) << text;
        Tap(c.x, ButtonY);
        Frames(2);
        EXPECT_FALSE(popup->IsVisible()) << c.x;
        EXPECT_EQ(popup->GetLastAnswer(), c.answer) << c.x;
        Frames(2);
    }
}

} // namespace
