// The quest result screen's follow-up prompt, shown once the screen and every menu are gone.
#include "app/game/GS_GamePlay.h"

#include "gui/InterfaceManager.h"
#include "gui/menus/MissionCompleteMenu.h"
#include "gui/menus/Popup.h"

void GS_GamePlay::ShowResultFollowUp() {
    if (!followUpPopupRequested || questPanelActive) return;
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus || menus->GetTopMenuId() != InterfaceManager::NoMenu) return;
    if (const Popup* popup = Popup::GetInstance(); popup && popup->IsVisible()) return;
    followUpPopupRequested = false;
    if (MissionCompleteMenu* screen = menus->Find<MissionCompleteMenu>())
        screen->ShowFollowUpPopup();
}
