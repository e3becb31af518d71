// The quest result screen's follow-up prompt, shown once the screen and every menu are gone.
#include "app/game/GS_GamePlay.h"

#include "gui/InterfaceManager.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/Popup.h"

void GS_GamePlay::ShowResultFollowUp() {
    // The prompt waits for a scene or a fade that the quest's end started, so as not to cover it.
    if (!followUpPopupRequested || questPanelActive || cinematic || !IsFadeFinished()) return;
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus || menus->GetTopMenuId() != InterfaceManager::NoMenu) return;
    if (const Popup* popup = Popup::GetInstance(); popup && popup->IsVisible()) return;
    followUpPopupRequested = false;
    if (MissionCompleteMenu* screen = menus->Find<MissionCompleteMenu>())
        screen->ShowFollowUpPopup();
}
