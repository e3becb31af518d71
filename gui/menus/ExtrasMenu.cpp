/*
 * Runs a hub of three buttons that touch and hardware keys can both drive. OnKey only changes the
 * shared static key state; the next Update acts on it, moving the highlight and turning a confirm
 * into an ordinary button event. Opening a menu and going back are therefore handled in one place,
 * the event loop. Drawing goes from the menu below to the panel to the page, so that the page ends
 * up on top.
 */
#include "gui/menus/ExtrasMenu.h"

#include "gui/InterfaceManager.h"
#include "gui/menus/AchievementsMenu.h"
#include "gui/menus/CreditsMenu.h"
#include "gui/menus/HelpMenu.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/KeyHighlight.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"

void ExtrasMenu::OnKey(int32_t direction) {
    if (direction == 1) {
        // The selection stops at the ends instead of wrapping. From NoSelection (-1) a step down
        // gives 0; from TouchSelection (3) it stays 3, while a step up gives 2.
        if (keySelection < 2) ++keySelection;
        keyMoved = true;
    } else if (direction == -1) {
        if (keySelection > 0) --keySelection;
        keyMoved = true;
    } else if (direction == 0 && keySelection >= 0 && keySelection <= 4) {
        confirmRequest = true;
    }
}

int32_t ExtrasMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // Input mode 0 replaces a key selection with the touch marker; any other mode gives an
    // unselected menu its first button.
    if (game.GetInputMode() == 0) {
        if (keySelection != NoSelection) keySelection = TouchSelection;
    } else if (keySelection == NoSelection) {
        keySelection = 0;
    }
    game.ShowAdBanner();
    Menu::Update(dtMs);
    if (game.TakeBackRequest()) {
        game.HideAdBanner();
        PlaySound(BackSound);
        if (menus) menus->RequestPop();
        return Finished;
    }
    if (keySelection >= 0 && keySelection <= TouchSelection) FollowKeySelection();
    // Only a selected button is posted: the touch-mode marker selects none.
    if (confirmRequest && keySelection >= 0 && keySelection <= 2 && menus) {
        if (GuiElement* button = GetElement(ButtonElements[keySelection])) menus->PushEvent(button);
    }
    // Dropped whether or not a button was posted, so a confirm made without a selected button does
    // not fire later.
    confirmRequest = false;
    const auto open = [&](int32_t menu, int32_t tracking) {
        PlaySound(ConfirmSound);
        if (menus) menus->RequestPush(menu);
        SendMenuTrackingEvent(tracking);
        // Clears the selection for the return: with keys in use, the next Update then starts again
        // at button 0.
        keySelection = NoSelection;
        confirmRequest = false;
    };
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const int32_t textId = TextIdOf(GetEvent(i));
        if (textId == BackButtonText) {
            game.HideAdBanner();
            PlaySound(BackSound);
            if (menus) menus->RequestPop();
        } else if (textId == AchievementsText) {
            open(AchievementsMenu::Id, AchievementsTracking);
        } else if (textId == CreditsText) {
            open(CreditsMenu::Id, CreditsTracking);
        } else if (textId == HelpText) {
            open(HelpMenu::Id, HelpTracking);
        } else {
            continue;
        }
        break;
    }
    return Finished;
}

void ExtrasMenu::FollowKeySelection() {
    // A key move takes precedence for one step; otherwise a button found pressed becomes the
    // selection.
    if (keyMoved) {
        keyMoved = false;
    } else if (keySelection <= 2) {
        const int32_t pressed = KeyHighlight::FindPressed(*this, ButtonElements, keySelection);
        if (pressed >= 0) keySelection = pressed;
    }
    KeyHighlight::Show(*this, ButtonElements, previousSelection, keySelection);
    previousSelection = keySelection;
    // The touch marker reaches Show once and is then dropped, so later updates in touch mode skip
    // this method.
    if (keySelection > 2) keySelection = NoSelection;
}

void ExtrasMenu::Draw(int32_t x, int32_t y) {
    PauseMenu::DrawBelow(x, y);
    PauseMenu::FillPanel(*this);
    Menu::Draw(x, y);
}
