/*
 * Each step updates the page, hides a fixed set of elements and hands the clicks to HandleEvent,
 * which chooses the action by the clicked element's text id. For the hint and pricing switches the
 * label is therefore also the command, and relabelling the button is what makes the next click do
 * the opposite. HandleEvent's result tells Update whether to read the step's remaining events.
 */
#include "gui/menus/SettingsMenu.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Quest.h"
#include "gui/GuiButton.h"
#include "gui/GuiSettings.h"
#include "gui/HintTicker.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/MenuServices.h"
#include "store/pricing/PricingServer.h"

namespace {

void Relabel(GuiElement* clicked, int32_t textId) {
    if (auto* button = dynamic_cast<GuiButton*>(clicked)) button->SetTextId(textId);
}

void Hide(GuiElement* clicked) {
    if (clicked) clicked->SetVisible(false);
}

} // namespace

int32_t SettingsMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    if (game.IsAdBannerShown()) game.HideAdBanner();
    Menu::Update(dtMs);
    // Done after the page's update, so an element which that update made visible is hidden again
    // within the same step.
    for (int32_t number : HiddenElements)
        if (GuiElement* element = GetElement(number)) element->SetVisible(false);
    if (game.TakeBackRequest())
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPop();
    for (int32_t i = 0; i < GetEventCount(); ++i)
        if (!HandleEvent(GetEvent(i))) break;
    return Finished;
}

bool SettingsMenu::HandleEvent(GuiElement* clicked) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    const int32_t textId = TextIdOf(clicked);
    if (textId == BackButtonText) {
        if (menus) menus->RequestPop();
        return true;
    }
    // The back button is handled above this test and so works without the debug setting; other
    // clicks are then passed over, and the events after them are still read.
    if (!GetGuiSettings().debugMenus) return true;
    switch (textId) {
    case SwapAText:
        Relabel(clicked, SwapBText);
        return true;
    case SwapBText:
        Relabel(clicked, SwapAText);
        return true;
    case FrameCounterText:
        game.FlipFrameCounter();
        return true;
    case LevelSelectText:
        if (menus) menus->RequestPush(LevelSelectMenu::Id);
        return false;
    case DeleteSavesText:
        // The saves go first and the quit request follows; false keeps later clicks of this step
        // from acting.
        game.DeleteAllSaves();
        if (Application* application = System::GetApplication()) application->RequestQuit();
        return false;
    case StopText:
        return false;
    case QuestsLockedText:
    case QuestsUnlockedText:
        // Both labels share this branch because the flag decides, not the label clicked: from
        // false it becomes true and the button shows QuestsUnlockedText. The quest is picked after
        // the flip, with the new flag in place.
        Quest::allQuestsUnlocked = !Quest::allQuestsUnlocked;
        Relabel(clicked, Quest::allQuestsUnlocked ? QuestsUnlockedText : QuestsLockedText);
        Quest::PickRandomAvailableQuest();
        return false;
    case UnlockAchievementsText:
        Hide(clicked);
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            for (int32_t n = 0; n < AchievementManager::Count; ++n) achievements->Unlock(n);
        return true;
    case NearAchievementsText:
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            achievements->DebugSetNearCompletion();
        return true;
    case AchievementProgressText:
        Hide(clicked);
        achievementProgress = 1;
        return true;
    case ReminderTestText:
        Hide(clicked);
        game.SetReminderTest(true);
        return true;
    case HintLaterText:
    case HintNowText:
        // The label names the state a click will select: clicking 2128 sets hintNow and leaves
        // 2127 on the button for the way back.
        HintTicker::hintNow = textId == HintNowText;
        Relabel(clicked, textId == HintNowText ? HintLaterText : HintNowText);
        return true;
    case ProductionPricingText:
    case BetaPricingText:
        SetUseBetaPricingServer(textId == BetaPricingText);
        Relabel(clicked, textId == BetaPricingText ? ProductionPricingText : BetaPricingText);
        // The cache file is dropped with every choice, so prices saved from the service used
        // before are not read from it again.
        game.DeleteSaveFile(PricingCacheFile);
        return true;
    default:
        return true;
    }
}
