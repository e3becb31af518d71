/*
 * Entering or returning to the menu selects the current weapon's slot and builds the rows; after
 * that Update follows a hold-and-release gesture. While a touch is down, a click on a listed row
 * changes the selection and rebuilds the list. The first step without a touch asks for the switch
 * and for all menus to close. Each row's button carries its slot number as its value, and the
 * listed array, rewritten by every build, decides which of those values count as a choice.
 */
#include "gui/menus/QuickItemMenu.h"

#include "engine/core/TextTable.h"
#include "game/characters/PlayerController.h"
#include "game/combat/WeaponDef.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/WeaponChoice.h"

#include <algorithm>
#include <cstdio>

namespace {

// Text box looks of the name and rounds labels.
constexpr int32_t LabelFont = 0;
constexpr int32_t LabelVAlign = 1;
constexpr int32_t LabelHAlign = 0;
constexpr int32_t LabelFace = 12;
constexpr int32_t LabelColour = 0;
// Two ints of at most 11 characters, the slash and the terminator make exactly 24 bytes, so no
// pair of counts is cut.
constexpr size_t RoundsTextSize = 24;

GuiSprite* SpriteAt(const Menu& menu, int32_t number) {
    GuiElement* element = menu.GetElement(number);
    return element && element->GetType() == GuiElement::SpriteType
               ? static_cast<GuiSprite*>(element)
               : nullptr;
}

} // namespace

WeaponChoice* QuickItemMenu::Weapons() {
    if (weapons) return weapons;
    PlayerController* controller = PlayerController::GetInstance();
    return controller ? &controller->GetWeaponChoice() : nullptr;
}

int32_t QuickItemMenu::CurrentSlot(const WeaponChoice& choice) {
    const WeaponDef* current = choice.GetCurrentDefinition();
    if (!current) return 0;
    for (int32_t slot = 0; slot < choice.GetSlotCount(); ++slot)
        if (choice.GetDefinition(slot) == current) return slot;
    return 0;
}

// Empty rows hold NoSlot themselves, so a plain search for -1 would find one; the first test rules
// that out.
bool QuickItemMenu::IsListed(int32_t slot) const {
    return slot != NoSlot && std::find(listed.begin(), listed.end(), slot) != listed.end();
}

void QuickItemMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering && state != Returning) return;
    const WeaponChoice* choice = Weapons();
    selected = choice ? CurrentSlot(*choice) : 0;
    BuildList();
}

void QuickItemMenu::BuildList() {
    // Cleared before the page is looked up, so without a page no slot counts as listed.
    listed.fill(NoSlot);
    GuiPage* page = GetPage();
    if (!page) return;
    // Every row starts empty, so that a weapon lost since the last build leaves no row behind.
    for (int32_t n = 0; n < RowCount; ++n) {
        if (GuiSprite* icon = SpriteAt(*this, FirstIcon + RowStride * n)) icon->SetVisible(false);
        page->ClearScrollPanel(FirstButtonPanel + ButtonStride * n);
        page->ClearScrollPanel(FirstNamePanel + RowStride * n);
        page->ClearScrollPanel(FirstRoundsPanel + RowStride * n);
    }
    const WeaponChoice* choice = Weapons();
    if (!choice) return;
    // Rows are filled without gaps while slots may have them. With slots 0 and 2 owned and 1 not,
    // listed starts 0, 2, and slot 2 takes row 1: button container 4 + 2 = 6, name container 16 +
    // 5 = 21, icon 19 + 5 = 24.
    int32_t n = 0;
    for (int32_t slot = 0; slot < choice->GetSlotCount() && n < RowCount; ++slot) {
        const WeaponDef* definition = choice->GetDefinition(slot);
        if (!definition || !choice->IsOwned(slot)) continue;
        listed[n] = slot;
        page->AddButton(FirstButtonContainer + ButtonStride * n, -1, -1, -1, 0, 0, NoTextId,
                        slot == selected ? SelectedFrameSet : OtherFrameSet, 0, slot, false);
        page->AddTextBox(FirstNameContainer + RowStride * n, Text(definition->nameTextId),
                         LabelFont, LabelVAlign, LabelHAlign, LabelFace, false, LabelColour, false,
                         false, false);
        // A melee weapon's rounds panel stays empty, as cleared above.
        if (!WeaponDef::IsMeleeType(choice->GetWeaponType(slot))) {
            char rounds[RoundsTextSize];
            std::snprintf(rounds, sizeof rounds, "%d/%d", choice->GetClipRounds(slot),
                          choice->GetReserveRounds(slot));
            page->AddTextBoxFront(FirstRoundsContainer + RowStride * n, rounds, LabelFont,
                                  LabelVAlign, LabelHAlign, LabelFace, true, LabelColour, false,
                                  false, false);
        }
        if (GuiSprite* icon = SpriteAt(*this, FirstIcon + RowStride * n)) {
            icon->ShowFrameSized(choice->GetIconFrame(slot));
            icon->SetVisible(true);
        }
        ++n;
    }
}

void QuickItemMenu::SwitchWeapon(int32_t slot) {
    WeaponChoice* choice = Weapons();
    // Releasing on the weapon already in hand requests nothing, yet Update still closes the menus.
    if (!choice || slot == CurrentSlot(*choice)) return;
    if (slot < 0 || slot >= choice->GetSlotCount()) return;
    choice->RequestSwitch(slot);
}

int32_t QuickItemMenu::Update(int32_t dtMs) {
    Menu::Update(dtMs);
    const TouchManager* touches = TouchManager::GetInstance();
    if (touches && touches->CountTouches() != 0) {
        // While the finger is down the menu only follows the selection.
        for (int32_t i = 0; i < GetEventCount(); ++i) {
            GuiElement* element = GetEvent(i);
            if (!element || TextIdOf(element) == BackButtonText || !IsListed(element->value))
                continue;
            selected = element->value;
            // The rebuild clears the panels the clicked buttons came from, so the page is updated
            // again with the new rows and the loop ends without reading further events.
            BuildList();
            Menu::Update(dtMs);
            break;
        }
        return Finished;
    }
    // The selection is negative only until the first entering or returning state, so a step before
    // that closes nothing.
    if (selected >= 0) {
        SwitchWeapon(selected);
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) {
            menus->RequestPop();
            menus->RequestCloseAll();
        }
    }
    return Finished;
}
