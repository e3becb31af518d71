/*
 * Turns clicks on the title buttons into level starts, menu requests and the deletion of saves,
 * choosing by the text id of the clicked element. The button that deleted the saves is hidden and
 * remembered, and SetState shows it again when the menu is next entered or returned to.
 */
#include "gui/menus/TitleMenu.h"

#include "gui/GuiElement.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/OptionsMenu.h"

int32_t TitleMenu::Update(int32_t dtMs) {
    Menu::Update(dtMs);
    int32_t result = Finished;
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // Every event is handled, also those after a level start.
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        GuiElement* clicked = GetEvent(i);
        PlaySound(SelectSound);
        switch (TextIdOf(clicked)) {
        case StartRanchText:
            MenuServices::Get().StartLevel(RanchLevel);
            break;
        case StartTownText:
            MenuServices::Get().StartLevel(TownLevel);
            break;
        case OptionsText:
            if (menus) menus->RequestPush(OptionsMenu::Id);
            SendMenuTrackingEvent(OptionsTrackingValue);
            break;
        case DeleteSavesText:
            // No other case sets the result, so one deletion makes the whole step return Running,
            // whatever else was clicked.
            result = Running;
            MenuServices::Get().DeleteAllSaves();
            clicked->SetVisible(false); // until the page is reset
            hiddenButton = clicked;
            break;
        case LevelSelectText:
            if (menus) menus->RequestPush(LevelSelectMenu::Id);
            break;
        case AchievementsText:
            if (menus) menus->RequestPush(AchievementsMenu::Id);
            break;
        default:
            break;
        }
    }
    return result;
}

void TitleMenu::SetState(int32_t state) {
    Menu::SetState(state);
    // Forgetting the button after showing it makes later state changes leave it alone until
    // another deletion.
    if ((state == Entering || state == Returning) && hiddenButton) {
        hiddenButton->SetVisible(true);
        hiddenButton = nullptr;
    }
}
