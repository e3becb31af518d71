/*
 * Switches the game's language as flags are clicked and stores the choice on confirmation. Update
 * turns each click into a language; SwitchTo keeps it as the chosen one, reloads the texts and
 * redraws the flags. The setting is written just on the confirm click.
 */
#include "gui/menus/LanguageMenu.h"

#include "engine/core/TextTable.h"
#include "game/quests/AchievementManager.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"

#include <algorithm>

int32_t LanguageMenu::FlagFrame(int32_t language, bool isChosen) {
    // The flags' frames follow their buttons' order on the page.
    const int32_t element = ButtonElements[language];
    // Counts the buttons with a lower element number. Language 0 has button 11, with only 7 below
    // it, so its flag is frame 124, or 134 when chosen.
    const auto position = std::count_if(ButtonElements.begin(), ButtonElements.end(),
                                        [element](int32_t other) { return other < element; });
    return FirstFlagFrame + static_cast<int32_t>(position) + (isChosen ? ChosenFlagFrameOffset : 0);
}

int32_t LanguageMenu::LanguageOfClick(const GuiElement* clicked) const {
    const GuiPage* page = GetPage();
    if (!page || !clicked) return -1;
    for (int32_t language = 0; language < LanguageCount; ++language)
        if (page->GetElement(ButtonElements[language]) == clicked) return language;
    return -1;
}

int32_t LanguageMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    game.HideAdBanner();
    Menu::Update(dtMs);
    // The back request is left for the next menu that reads it.
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const GuiElement* clicked = GetEvent(i);
        PlaySound(SelectSound);
        const int32_t language = LanguageOfClick(clicked);
        if (TextIdOf(clicked) == ConfirmText) {
            // The setting has to be in place before it is saved, and both come before the game
            // goes on.
            game.SetLanguageSetting(chosen);
            game.SaveSettings();
            game.ContinueGame();
            return Finished; // later clicks are not handled
        }
        if (language >= 0) SwitchTo(language);
    }
    return Finished;
}

void LanguageMenu::SwitchTo(int32_t language) {
    chosen = language;
    ReloadTexts(language);
    ShowFlags();
}

void LanguageMenu::ReloadTexts(int32_t language) {
    // The table is loaded first because the refreshes below are there to show its new texts.
    if (TextTable* texts = TextTable::GetInstance()) texts->Load(language);
    MenuServices::Get().SetHudLayout(language);
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RefreshAllTexts();
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->RefreshListRows();
    if (HudNotificationQueue* notifications = HudNotificationQueue::GetInstance())
        notifications->Reset();
    if (Popup* popup = Popup::GetInstance()) popup->RefreshTexts();
}

void LanguageMenu::ShowFlags() {
    for (int32_t language = 0; language < LanguageCount; ++language) {
        auto* flag = dynamic_cast<GuiSprite*>(GetElement(ButtonElements[language] + 1));
        // The flags are all set again, which also takes the chosen look off the previous one.
        if (flag) flag->ShowFrameSized(FlagFrame(language, language == chosen));
    }
}
