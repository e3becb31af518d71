// The tutorial prompts: the stack, the page each prompt shows, the completion rules of the
// interactive prompts, the clicked buttons, the close actions and the rewards.
#include "tests/gui/menus/TutorialFixture.h"

#include "gui/GuiGroup.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using tutorial_test::TutorialFixture;
using HudPart = TutorialServices::HudPart;

namespace {

constexpr int32_t PadKey = 8, ActionKey = 7, FireKey = 5, AimKey = 6, TurboKey = 10;

class TutorialMenuTest : public ::testing::Test, public TutorialFixture {
protected:
    void SetUp() override { bed.Start(); }
    // The texts of the boxes a container holds.
    std::vector<std::string> TextsOf(int32_t container) {
        std::vector<std::string> texts;
        const auto* group = dynamic_cast<GuiGroup*>(Tutorial().GetPage()->GetElement(container));
        if (!group) return texts;
        for (GuiElement* child : group->GetChildren())
            if (const auto* box = dynamic_cast<GuiTextBox*>(child))
                texts.emplace_back(box->GetText() ? box->GetText() : "");
        return texts;
    }
};

} // namespace

TEST_F(TutorialMenuTest, ThePadPromptShowsItsRangeAndClosesOnThePadKey) {
    TutorialMenu& menu = Show(0);
    for (const int32_t n : {0, 3, 7}) EXPECT_TRUE(Visible(n)) << n;
    for (const int32_t n : {8, 200, 501, 505}) EXPECT_FALSE(Visible(n)) << n;
    // An interactive prompt shows no continue indicator.
    EXPECT_FALSE(Visible(504));
    EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 0);
    bed.TakeSounds();
    EXPECT_EQ(StepWithKey(PadKey), 1);
    EXPECT_EQ(menu.GetCount(), 0);
    EXPECT_EQ(menu.GetProgress(), 0);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{Menu::SelectSound});
    // The pad's own pointers went when it was used; the page keeps the rest.
    for (const int32_t n : {0, 6, 7}) EXPECT_FALSE(Visible(n)) << n;
    EXPECT_TRUE(Visible(3));
    // With an empty stack nothing completes and nothing is drawn.
    EXPECT_EQ(StepWithKey(PadKey), 0);
    const int32_t draws = bed.services->sceneDraws;
    menu.Draw(0, 0);
    EXPECT_EQ(bed.services->sceneDraws, draws);
}

TEST_F(TutorialMenuTest, KeyRulesCompleteTheirPromptInTheUpdateTheKeyIsSeen) {
    struct Case {
        int32_t prompt, key;
        bool completes;
    };
    const Case cases[] = {
        {1, ActionKey, true},  {1, FireKey, false},   {4, FireKey, true},    {48, FireKey, true},
        {6, AimKey, true},     {6, FireKey, false},   {42, TurboKey, false}, {42, FireKey, true},
        {0, ActionKey, false}, {43, TurboKey, false}, {43, PadKey, false},
    };
    for (const Case& c : cases) {
        TutorialMenu& menu = Show(c.prompt);
        EXPECT_EQ(StepWithKey(c.key), c.completes ? 1 : 0) << c.prompt << " key " << c.key;
        menu.Clear();
    }
    // The turbo prompt completes at once on foot; riding, only the turbo key completes it.
    game->riding = true;
    Show(9);
    EXPECT_EQ(StepWithKey(FireKey), 0);
    EXPECT_EQ(StepWithKey(TurboKey), 1);
    game->riding = false;
    Show(9);
    EXPECT_EQ(Tutorial().Update(MenuTestBed::StepMs), 1);
}

TEST_F(TutorialMenuTest, TheCoverPromptEndsAtOnceWhenCoverIsNoLongerOffered) {
    game->hudWords[{ActionButtonRecord, FrameWord}] = 87;
    Show(20);
    EXPECT_EQ(Tutorial().Update(MenuTestBed::StepMs), 1);
    EXPECT_EQ(game->covers, 0);
    game->hudWords[{ActionButtonRecord, FrameWord}] = 86;
    Show(20);
    EXPECT_EQ(Tutorial().Update(MenuTestBed::StepMs), 0);
    EXPECT_EQ(StepWithKey(ActionKey), 1);
    EXPECT_EQ(game->covers, 1);
}

TEST_F(TutorialMenuTest, IconPromptsEndWhenTheirIconGoesAndMayShowAgain) {
    struct Case {
        int32_t prompt, kind, pointer, slot;
    };
    for (const Case& c : {Case{3, 10, 30, 12}, Case{18, 12, 143, 10}, Case{47, 10, 437, 14}}) {
        game->clearedSlots.clear();
        // The icon is up inside the bounds (page units 10..210 x 20..170): the pointer shows
        // there and the prompt waits for the tap.
        game->icon = {c.kind, 50, 60, false};
        TutorialMenu& menu = Show(c.prompt);
        EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 0) << c.prompt;
        EXPECT_TRUE(Visible(c.pointer));
        auto* pointer = dynamic_cast<GuiSprite*>(menu.GetPage()->GetElement(c.pointer));
        ASSERT_NE(pointer, nullptr);
        EXPECT_FLOAT_EQ(pointer->GetX(), 50);
        // On the bounds' edge the pointer hides.
        game->icon.x = 10;
        EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 0);
        EXPECT_FALSE(Visible(c.pointer));
        // Another icon kind: the prompt ends and its slot's bit is cleared.
        game->icon.kind = c.kind == 10 ? 12 : 10;
        EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 1);
        EXPECT_EQ(game->clearedSlots, std::vector<int32_t>{c.slot});
        // A tap on the icon, or a busy game, ends it too, keeping the bit.
        game->icon = {c.kind, 50, 60, true};
        Show(c.prompt);
        EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 1);
        game->icon.tapped = false;
        game->busy = true;
        Show(c.prompt);
        EXPECT_EQ(menu.Update(MenuTestBed::StepMs), 1);
        game->busy = false;
        EXPECT_EQ(game->clearedSlots.size(), 1u);
    }
}

TEST_F(TutorialMenuTest, ClickedButtonsCompleteExceptThoseWithoutText) {
    TutorialMenu& menu = Show(25);
    EXPECT_EQ(TapOn(NoTextButton), 0);
    EXPECT_EQ(menu.GetCount(), 1);
    EXPECT_FALSE(popup.IsVisible());
    // The share button opens the share popup and completes the prompt in the same update.
    EXPECT_EQ(TapOn(ShareButton), 1);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindShare);
    EXPECT_EQ(menu.GetCount(), 0);
    // The turbo bar prompt is interactive without a rule: keys leave it, a button ends it.
    Show(43);
    EXPECT_EQ(StepWithKey(TurboKey), 0);
    EXPECT_EQ(TapOn(ButtonOf(43)), 1);
}

TEST_F(TutorialMenuTest, APromptThatNeedsNoActionShowsTheContinueIndicators) {
    Show(25); // neither interactive nor hiding the indicator: 31 is such a prompt
    EXPECT_FALSE(Visible(504));
    Tutorial().Clear();
    Show(31);
    EXPECT_TRUE(Visible(504));
    EXPECT_TRUE(Visible(467));
}

TEST_F(TutorialMenuTest, CloseActionsRunWhenTheirPromptCompletes) {
    Show(8);
    bed.TakeSounds();
    EXPECT_EQ(TapOn(ButtonOf(8)), 1);
    EXPECT_EQ(game->horseCalls, 1);
    EXPECT_EQ(bed.TakeSounds(), (std::vector<std::string>{Menu::SelectSound, "sfx_mc_call_horse"}));
    for (const int32_t prompt : {10, 11, 22, 30, 34, 38, 23}) {
        Show(prompt);
        EXPECT_EQ(TapOn(ButtonOf(prompt)), 1) << prompt;
    }
    EXPECT_EQ(game->quickItems, 1);
    EXPECT_EQ(game->teleports, 1);
    EXPECT_EQ(game->mapTutorials, 1);
    EXPECT_EQ(game->buys, (std::vector<bool>{false, true}));
    EXPECT_EQ(game->upgradeBuys, 1);
    EXPECT_EQ(game->questFocuses, 1);
    // Prepares of the prompts over the inventory and the map set their menus up.
    EXPECT_EQ(game->inventoryTabs, (std::vector<std::pair<int32_t, bool>>{{1, false}, {4, true}}));
}

TEST_F(TutorialMenuTest, ARewardIsGrantedOncePerPushWithItsTexts) {
    TutorialMenu& menu = Show(24);
    EXPECT_EQ(inventory.GetCoins(), 150);
    EXPECT_EQ(game->experience, 5);
    EXPECT_EQ(TextsOf(221), std::vector<std::string>{"150!"});
    EXPECT_EQ(TextsOf(223), std::vector<std::string>{"5!"});
    EXPECT_EQ(TextsOf(217), std::vector<std::string>{"First reward"});
    EXPECT_EQ(TextsOf(219), std::vector<std::string>{"Well done"});
    EXPECT_FALSE(Visible(208)); // language 0 has no decoration
    const std::vector<std::string> sounds = bed.TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_ui_achievement"), sounds.end());
    // A state change prepares the page again, without a second grant, and the texts are not
    // doubled.
    menu.SetState(Menu::Active);
    EXPECT_EQ(inventory.GetCoins(), 150);
    EXPECT_EQ(TextsOf(221).size(), 1u);
    // A prompt over it that completes brings it back on top, again without a grant.
    Show(25);
    EXPECT_EQ(TapOn(ShareButton), 1);
    EXPECT_EQ(menu.GetTop(), 24);
    EXPECT_EQ(inventory.GetCoins(), 150);
    EXPECT_EQ(game->experience, 5);
    menu.Clear();
    // Shown twice, it grants twice.
    Show(24);
    EXPECT_EQ(inventory.GetCoins(), 300);
    EXPECT_EQ(game->experience, 10);
    // The blinking menu button of the HUD keeps working under a reward prompt.
    const int32_t runs = game->menuButtonRuns;
    menu.Update(MenuTestBed::StepMs);
    EXPECT_EQ(game->menuButtonRuns, runs + 1);
}

TEST_F(TutorialMenuTest, CompletingTheTopPromptPreparesTheOneBelow) {
    TutorialMenu& menu = Show(24);
    Show(0);
    EXPECT_FALSE(Visible(200));
    EXPECT_EQ(StepWithKey(PadKey), 1);
    EXPECT_EQ(menu.GetTop(), 24);
    EXPECT_TRUE(Visible(200));
    EXPECT_FALSE(Visible(3));
    EXPECT_EQ(menu.GetFade(), 0);
    EXPECT_EQ(inventory.GetCoins(), 150);
}

TEST_F(TutorialMenuTest, AFullStackDropsTheNextPush) {
    TutorialMenu& menu = Tutorial();
    for (const int32_t prompt : {25, 26, 27, 28, 29}) EXPECT_TRUE(menu.Push(prompt));
    EXPECT_FALSE(menu.Push(44));
    EXPECT_EQ(menu.GetCount(), TutorialMenu::StackCapacity);
    EXPECT_EQ(menu.GetTop(), 29);
    for (const int32_t outside : {-1, 59}) EXPECT_FALSE(menu.Push(outside));
}

TEST_F(TutorialMenuTest, TheFadeGrowsByAFifthAndTheDimStaysAt48) {
    TutorialMenu& menu = Show(25);
    EXPECT_EQ(menu.GetFade(), 0);
    EXPECT_EQ(menu.DimColour(), 0u);
    for (const float expected : {20.0f, 36.0f, 48.8f}) {
        menu.Update(MenuTestBed::StepMs);
        EXPECT_NEAR(menu.GetFade(), expected, 1e-4);
    }
    for (int32_t n = 0; n < 200; ++n) menu.Update(MenuTestBed::StepMs);
    EXPECT_LE(menu.DimColour() >> 24, 48u);
    EXPECT_EQ(menu.DimColour() & 0xFFFFFFu, 0u);
}

TEST_F(TutorialMenuTest, WhatLiesBehindAndAboveThePromptIsDrawn) {
    struct Case {
        int32_t prompt;
        bool scene;
        std::vector<HudPart> parts;
    };
    const Case cases[] = {
        {0, true, {HudPart::VirtualPad}},
        {20, true, {HudPart::ActionButton}},
        {5, true, {HudPart::CameraDragZone}},
        {42, true, {HudPart::RidingHud}},
        {55, false, {}},
        {25, true, {}},
    };
    for (const Case& c : cases) {
        const int32_t draws = bed.services->sceneDraws;
        game->hudParts.clear();
        TutorialMenu& menu = Show(c.prompt);
        menu.Draw(0, 0);
        EXPECT_EQ(bed.services->sceneDraws - draws, c.scene ? 1 : 0) << c.prompt;
        EXPECT_EQ(game->hudParts, c.parts) << c.prompt;
        menu.Clear();
    }
    // The collection prompt draws nothing, not even the game, unless the HUD offers the use.
    const int32_t draws = bed.services->sceneDraws;
    TutorialMenu& menu = Show(46);
    menu.Draw(0, 0);
    EXPECT_EQ(bed.services->sceneDraws, draws);
    game->hudWords[{ActionButtonRecord, FrameWord}] = 10;
    menu.Draw(0, 0);
    EXPECT_EQ(bed.services->sceneDraws, draws + 1);
}

TEST_F(TutorialMenuTest, PreparesSetUpTheMenusTheirPromptsExplain) {
    for (const int32_t prompt : {19, 41, 52, 53, 54}) Show(prompt);
    EXPECT_EQ(game->mapRefreshes, (std::vector<bool>{false, false, true, true, true}));
    Tutorial().Clear();
    Show(37);
    for (const int32_t prompt : {38, 39, 40}) Show(prompt);
    // 37 opens the upgrade screen, and each of 38 to 40 selects the upgrade entry.
    EXPECT_EQ(game->upgradeScreens, 1);
    EXPECT_EQ(game->upgradeSelections, 3);
    EXPECT_EQ(game->inventoryTabs.size(), 0u);
    Tutorial().Clear();
    for (const auto& [prompt, part, argument] :
         {std::tuple{35, TutorialServices::InventoryPart::Highlight, 633},
          std::tuple{39, TutorialServices::InventoryPart::Highlight, 5},
          std::tuple{40, TutorialServices::InventoryPart::ClipStatBar, 0},
          std::tuple{16, TutorialServices::InventoryPart::UpgradeGrid, 0}}) {
        game->inventoryParts.clear();
        Show(prompt).Draw(0, 0);
        EXPECT_EQ(
            game->inventoryParts,
            (std::vector<std::pair<TutorialServices::InventoryPart, int32_t>>{{part, argument}}))
            << prompt;
        Tutorial().Clear();
    }
    // The intro's four sprites tilt by a sixth of a turn, two each way.
    Show(58);
    auto* left = dynamic_cast<GuiSprite*>(Tutorial().GetPage()->GetElement(492));
    auto* right = dynamic_cast<GuiSprite*>(Tutorial().GetPage()->GetElement(495));
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->rotation[2], -1.0471976f);
    EXPECT_FLOAT_EQ(right->rotation[2], 1.0471976f);
    EXPECT_FLOAT_EQ(right->scaleX, 0.8f);
}

TEST_F(TutorialMenuTest, EnteringPreparesThePageAgainAndFreesTheTouches) {
    TutorialMenu& menu = Show(25);
    for (int32_t n = 0; n < 3; ++n) menu.Update(MenuTestBed::StepMs);
    ASSERT_GT(menu.GetFade(), 0);
    bed.touches.PushTouchDown(1, 10, 10);
    bed.touches.Update();
    ASSERT_EQ(bed.touches.CountTouches(), 1);
    menu.SetState(Menu::Entering);
    EXPECT_EQ(menu.GetFade(), 0);
    EXPECT_EQ(bed.touches.CountTouches(), 0);
    // Covered, the page is left as it is.
    menu.Update(MenuTestBed::StepMs);
    menu.SetState(Menu::Covered);
    EXPECT_GT(menu.GetFade(), 0);
}
