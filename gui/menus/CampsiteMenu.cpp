/*
 * Fills a page with buttons for resting, for the other camps and for the other area, and turns
 * clicks into a rest state, a save or a level change. Update gives the back request priority, then
 * passes clicks to HandleEvent until one reports that the menu is done. Rebuilding on entering or
 * returning sets the two button pointers that HandleEvent compares with.
 */
#include "gui/menus/CampsiteMenu.h"

#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MenuServices.h"
#include "world/WorldObjectEnvironment.h"

namespace {

// With no environment it counts as day, so resting then passes to night.
bool IsDay() {
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    return !environment || environment->IsDaytime();
}

int32_t RestState() {
    return IsDay() ? Campsite::PassingToNight : Campsite::PassingToDay;
}

} // namespace

void CampsiteMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state == Entering || state == Returning) RebuildButtons();
}

void CampsiteMenu::RebuildButtons() {
    // Cleared before the page check, so without a page both are null and HandleEvent's tests match
    // neither.
    areaButton = restButton = nullptr;
    GuiPage* page = GetPage();
    if (!page) return;
    MenuServices& game = MenuServices::Get();
    const auto button = [page](int32_t container, int32_t textId, int32_t face, int32_t pressed) {
        return page->AddButton(container, -1, -1, -1, -1, -1, textId, face, pressed, 0, false);
    };
    page->ClearScrollPanel(CampsitePanel);
    if (const CampsiteRegistry* registry = CampsiteRegistry::GetInstance()) {
        for (const CampsiteRegistry::Entry& entry : registry->GetEntries()) {
            // The camp's id serves as the button's text id, which is how TravelToCampsite finds
            // the entry again from a click. The current camp and ids for which no camp is found
            // get no button.
            const Campsite* campsite = registry->FindByGlobalId(entry.globalId);
            if (campsite && campsite != registry->current)
                button(CampsiteContainer, entry.globalId, CampsiteFace, CampsitePressed);
        }
    }
    page->ClearScrollPanel(AreaPanel);
    const bool firstArea = game.GetWorldLevelIndex() == FirstAreaLevel;
    areaButton = button(AreaContainer, firstArea ? ToSecondAreaText : ToFirstAreaText, ActionFace,
                        ActionPressed);
    // Strictly above the limit: a player exactly at AreaTravelMinLevel does not see the button.
    if (areaButton) areaButton->SetVisible(game.GetPlayerLevel() > AreaTravelMinLevel);
    page->ClearScrollPanel(RestPanel);
    restButton =
        button(RestContainer, IsDay() ? RestDayText : RestNightText, ActionFace, ActionPressed);
}

void CampsiteMenu::CloseWith(int32_t restState) {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) {
        menus->RequestPop();
        menus->RequestCloseAll();
    }
    MenuServices::Get().RestCampsiteInUse(restState);
}

int32_t CampsiteMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    if (game.IsAdBannerShown()) game.HideAdBanner();
    Menu::Update(dtMs);
    const int32_t eventCount = GetEventCount();
    if (game.TakeBackRequest()) {
        PlaySound(BackSound);
        CloseWith(Campsite::GettingUp);
        return Finished;
    }
    for (int32_t i = 0; i < eventCount; ++i)
        if (HandleEvent(GetEvent(i))) break;
    return Finished;
}

bool CampsiteMenu::HandleEvent(GuiElement* clicked) {
    MenuServices& game = MenuServices::Get();
    const int32_t textId = TextIdOf(clicked);
    if (textId == BackButtonText) {
        PlaySound(BackSound);
        CloseWith(Campsite::GettingUp);
        return true;
    }
    // The rest and area buttons are matched by pointer because their texts change with the time of
    // day and the area.
    if (clicked && clicked == restButton) {
        PlaySound(SelectSound);
        CloseWith(RestState());
        return true;
    }
    if (clicked && clicked == areaButton) {
        PlaySound(SelectSound);
        // The level load takes over; the menu stays until it does.
        game.TravelToArea(game.GetWorldLevelIndex() == FirstAreaLevel ? SecondAreaName
                                                                      : FirstAreaName);
        return false;
    }
    if (textId == SaveText) {
        PlaySound(SelectSound);
        CloseWith(Campsite::GettingUp);
        game.RequestProgressSave(true);
        return true;
    }
    // Whatever is left is taken for a camp's id; one that matches no entry only plays the sound
    // and lets the loop go on.
    PlaySound(SelectSound);
    return TravelToCampsite(textId);
}

bool CampsiteMenu::TravelToCampsite(int32_t textId) {
    CampsiteRegistry* registry = CampsiteRegistry::GetInstance();
    if (!registry || textId == NoTextId) return false;
    for (const CampsiteRegistry::Entry& entry : registry->GetEntries()) {
        if (entry.globalId != textId) continue;
        // Read before MarkVisited, so the rest goes to the camp in use at the click, whatever that
        // call does to current.
        Campsite* previous = registry->current;
        Campsite* chosen = registry->FindByGlobalId(entry.globalId);
        if (chosen && chosen != previous) registry->MarkVisited(chosen);
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestCloseAll();
        // The camp the player sits at plays the rest; getting up moves him to the new one.
        if (previous) previous->SetRestState(RestState());
        return true;
    }
    return false;
}
