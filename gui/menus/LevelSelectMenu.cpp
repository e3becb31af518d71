/*
 * Starts the level whose button was clicked, or asks for the list to be popped when a touch is
 * released in the corner.
 */
#include "gui/menus/LevelSelectMenu.h"

#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/MenuServices.h"

int32_t LevelSelectMenu::Update(int32_t dtMs) {
    Menu::Update(dtMs);
    // The corner wins over the buttons clicked in the same step.
    if (TouchManager* touches = TouchManager::GetInstance();
        touches && touches->FindTouchInRect(BackCorner, TouchManager::Up)) {
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPop();
        return Finished;
    }
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const int32_t textId = TextIdOf(GetEvent(i));
        // Both bounds belong to the range, and a single offset leads from each button to its
        // level's name.
        if (textId < FirstLevelButtonText || textId > LastLevelButtonText) continue;
        MenuServices::Get().StartLevel(Text(textId + LevelNameTextOffset));
    }
    return Finished;
}
