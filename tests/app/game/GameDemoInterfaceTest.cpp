// The demo's menu and HUD layouts as the game loads them from the built packs: every menu
// layout number is there, the language menu names the ten languages, the banner has the
// elements its queue addresses, and play loads the HUD layouts.
#include "gui/GuiButton.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/TitleMenu.h"
#include "platform/AndroidLog.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

constexpr int32_t FirstLanguageName = 10;
constexpr int32_t HudLayouts = 5;

using GameDemoInterfaceTest = DemoGameTest;

// The text ids of a page's buttons, in record order.
std::vector<int32_t> ButtonTexts(const GuiPage* page) {
    std::vector<int32_t> texts;
    for (int32_t i = 0; i < page->GetElementCount(); ++i)
        if (const auto* button = dynamic_cast<const GuiButton*>(page->GetElement(i)))
            texts.push_back(button->GetTextId());
    return texts;
}

TEST_F(GameDemoInterfaceTest, EveryMenuLayoutIsInTheInterfacePack) {
    AndroidLogClearCapture();
    ASSERT_GT(RunToPlay(), 0);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->levels.size(), size_t(InterfaceManager::LevelFileCount));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "is missing"));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "is damaged"));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "has no container"));

    std::vector<int32_t> names;
    for (int32_t i = 0; i < Game::LanguageCount; ++i) names.push_back(FirstLanguageName + i);
    EXPECT_EQ(ButtonTexts(menus->Find<LanguageMenu>()->GetPage()), names);
    EXPECT_EQ(ButtonTexts(menus->Find<TitleMenu>()->GetPage()).size(), 2u);
    EXPECT_EQ(ButtonTexts(menus->Find<PauseMenu>()->GetPage()).size(), 2u);

    const GuiPage* banner = HudNotificationQueue::GetInstance()->GetPage();
    ASSERT_NE(banner, nullptr);
    using Queue = HudNotificationQueue;
    for (int32_t panel : {Queue::IconBackground, Queue::IconPanel, Queue::TextPanel})
        EXPECT_EQ(banner->GetElement(panel)->GetType(), GuiElement::ScrollPanelType) << panel;
    for (int32_t list : {Queue::IconTextContainer, Queue::TextContainer})
        EXPECT_EQ(banner->GetElement(list)->GetType(), GuiElement::ListType) << list;
    EXPECT_NE(dynamic_cast<GuiSprite*>(banner->GetElement(Queue::Icon)), nullptr);
    EXPECT_NE(banner->GetElement(Queue::HintDecoration), nullptr);
    for (int32_t button : {Queue::PreviousHint, Queue::NextHint})
        EXPECT_NE(dynamic_cast<GuiButton*>(banner->GetElement(button)), nullptr) << button;

    EXPECT_EQ(GuiLevelManager::GetInstance()->GetLayoutCount(), HudLayouts);
}

TEST_F(GameDemoInterfaceTest, PlayShowsTheOpeningObjectiveInTheBanner) {
    ASSERT_GT(RunToPlay(), 0);
    HudNotificationQueue* banner = HudNotificationQueue::GetInstance();
    for (int i = 0; i < 3 && !banner->GetShownText(); ++i) Frame();
    ASSERT_NE(banner->GetShownText(), nullptr);
    EXPECT_STREQ(banner->GetShownText(), "Meet the sheriff");
    // Queued once: it is not shown again once its time is over.
    for (int ms = 0; ms <= HudNotificationQueue::ShowMs; ms += Game::NominalStepMs) Frame();
    EXPECT_EQ(banner->GetCurrent(), nullptr);
    EXPECT_EQ(banner->GetPendingCount(), 0u);
}

} // namespace
