/*
 * Draws a map view beneath the page and routes input between two modes, chosen by markerTextShown.
 * While no marker text is open, Update runs the whole page, answers its buttons and lets the view
 * handle touches; ShowMarkerText switches to a panel whose elements are then updated instead of
 * the page. Confirming the panel acts on the stored text and object, at the campsite or through a
 * trigger. The leaving flag, set when a menu change or level load is requested, keeps touches from
 * the view in the meantime.
 */
#include "gui/menus/MapMenu.h"

#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/Interactible.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Trigger.h"
#include "gui/GuiElement.h"
#include "gui/GuiPage.h"
#include "gui/GuiSettings.h"
#include "gui/InterfaceManager.h"
#include "gui/LoadingScreen.h"
#include "gui/SpriteBatch.h"
#include "gui/hud/GuiMapView.h"
#include "gui/menus/DebugToggleMenu.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestLogMenu.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"
#include "world/WorldObjectEnvironment.h"

namespace {

bool IsDay() {
    const WorldObjectEnvironment* environment = WorldObjectEnvironment::Get();
    // Without an environment it counts as day, so a rest then passes to night.
    return !environment || environment->IsDaytime();
}

PauseMenu* FindPauseMenu() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<PauseMenu>() : nullptr;
}

} // namespace

GuiMapView* MapMenu::GetMapView() const {
    return static_cast<GuiMapView*>(FindElementOfType(GuiElement::MapViewType));
}

void MapMenu::SetVisible(int32_t element, bool visible) const {
    if (GuiElement* found = GetElement(element)) found->SetVisible(visible);
}

void MapMenu::CreatePage() {
    Menu::CreatePage();
    // The menu draws the view itself, under the page.
    if (GuiMapView* view = GetMapView()) view->SetVisible(false);
    // A question still marked open from before would otherwise be settled by whatever the popup
    // answered last.
    stopQuestionOpen = false;
}

void MapMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (PauseMenu* pause = FindPauseMenu()) pause->SetState(state);
    if (state == Leaving || state == Hidden) {
        tutorialFlagB = false;
        SetVisible(CloseElement, false);
        SetVisible(BackElement, false);
    }
    // Each of these states refreshes anew, which also closes an open panel and positions the view
    // again.
    if (state == Entering || state == Active || state == Returning) {
        leaving = false;
        RefreshMap();
    }
}

void MapMenu::RefreshMap() {
    SetVisible(StopQuestElement, MenuServices::Get().CanStopQuest());
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    const int32_t top = menus ? menus->GetTopIndex() : -1;
    // The order of the test matters: without a manager top is -1 and the first half is true, so
    // menus is not dereferenced. With top at 2, the menu at index 1 decides: if present, the back
    // button shows, otherwise the close button.
    const bool bottom = top < 1 || !menus->GetStackMenu(top - 1);
    SetVisible(CloseElement, bottom);
    SetVisible(BackElement, !bottom);
    if (GuiMapView* view = GetMapView()) {
        view->owner = this;
        if (zoomMode == QuestZoom)
            view->CenterOnActiveQuest();
        else if (zoomMode == HalfZoom)
            view->CenterHalfZoom();
        else
            view->ZoomToFit();
    }
    HideMarkerText();
    markerTextShown = false;
    if (PauseMenu* pause = FindPauseMenu()) pause->slideTarget = PauseSlideTarget;
}

// A null text is kept as an empty one. The panel elements are not made visible here; the flag
// makes Update and Draw show them for as long as each needs.
void MapMenu::ShowMarkerText(const char* text, Entity* object) {
    markerText = text ? text : "";
    if (GuiPage* page = GetPage())
        page->AddTextBox(MarkerTextContainer, markerText.c_str(), 0, 0, 0, 0, false, -1, false,
                         false, false);
    markerTextShown = true;
    markerObject = object;
}

// Empties and hides the panel but leaves markerTextShown, markerText and markerObject as they are;
// a caller that means to close the panel clears the flag itself.
void MapMenu::HideMarkerText() {
    if (GuiPage* page = GetPage(); page && GetElement(MarkerScrollElement))
        page->ClearScrollPanel(MarkerScrollElement);
    SetVisible(PanelElementA, false);
    SetVisible(PanelElementB, false);
    SetVisible(ConfirmElement, false);
}

// Keeps markerText and markerObject, which ConfirmMarker reads after the panel is already closed.
void MapMenu::ClosePanel() {
    HideMarkerText();
    if (GuiMapView* view = GetMapView()) view->ClearPressedMarker();
    markerTextShown = false;
}

void MapMenu::FocusActiveQuest() {
    if (GuiMapView* view = GetMapView()) {
        view->routeRequest = true;
        view->CenterOnActiveQuest();
    }
}

void MapMenu::DrawMapMarkers() {
    if (GuiMapView* view = GetMapView()) view->DrawMarkers(0, 0);
}

bool MapMenu::IsRouteActive() const {
    const GuiMapView* view = GetMapView();
    return view && view->routeActive;
}

void MapMenu::SetRouteActive(bool on) {
    if (GuiMapView* view = GetMapView()) view->routeActive = on;
}

void MapMenu::UpdatePanel(int32_t dtMs) {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->ClearEvents();
    // Shown together for their updates: the confirm button takes its touches through the list
    // of its panel, which passes over a hidden button.
    for (int32_t number : PanelElements) SetVisible(number, true);
    // A single loop for showing, updating and hiding would update PanelElementA while
    // ConfirmElement, the last in the array, is still hidden.
    for (int32_t number : PanelElements)
        if (GuiElement* element = GetElement(number)) element->Update(dtMs, 0, 0);
    for (int32_t number : PanelElements) SetVisible(number, false);
}

void MapMenu::DrawPanel(int32_t x, int32_t y) {
    for (int32_t number : PanelElements) {
        GuiElement* element = GetElement(number);
        if (!element) continue;
        element->SetVisible(true);
        element->Draw(x, y);
        // Hidden again so that the page's own draw, which runs before the backdrop is filled,
        // leaves the panel out.
        element->SetVisible(false);
    }
}

int32_t MapMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (menus && menus->ShouldStartMenuMusic())
        if (SoundManager* sounds = SoundManager::GetInstance())
            menus->SetMenuMusic(sounds->PlayMusic(MenuMusic, 0));
    if (game.IsAdBannerShown()) game.HideAdBanner();
    // An open panel keeps touches from the HUD, as it does from the page and the map view.
    if (!markerTextShown) game.HandleHudTouches();
    tutorialFlagA = false;
    Interactible::UpdateAllAvailability();

    if (!markerTextShown)
        Menu::Update(dtMs);
    else
        UpdatePanel(dtMs);
    const int32_t eventCount = GetEventCount();

    // Checked ahead of the events, so a question raised by an event below is looked at in the next
    // update at the earliest.
    if (stopQuestionOpen) AnswerStopQuestion();

    // Back closes an open panel first; only without one does it leave the map.
    if (game.TakeBackRequest()) {
        if (!markerTextShown) {
            PlaySound(BackSound);
            if (menus) menus->RequestPop();
            leaving = true;
        } else {
            ClosePanel();
            PlaySound(SelectSound);
        }
    }

    for (int32_t i = 0; i < eventCount; ++i) {
        GuiElement* clicked = GetEvent(i);
        // The mode is tested for each event because HandlePanelEvent closes the panel: of two
        // events arriving while it is open, the first goes to the panel and the second to the map
        // handler.
        if (markerTextShown) {
            HandlePanelEvent(clicked);
        } else if (!HandleMapEvent(clicked)) {
            // Drops the remaining events and skips the view's touch handling for this update.
            return Finished;
        }
    }

    if (!leaving && !markerTextShown)
        if (GuiMapView* view = GetMapView()) view->HandleTouch();
    return Finished;
}

void MapMenu::AnswerStopQuestion() {
    const Popup* popup = Popup::GetInstance();
    // The popup holds the game while it asks; should the map run meanwhile, it waits.
    if (popup && popup->IsVisible()) return;
    stopQuestionOpen = false;
    // A missing popup, or an answer other than yes, closes the question and leaves the quest
    // alone.
    if (!popup || popup->GetLastAnswer() != Popup::AnswerYes) return;
    switch (MenuServices::Get().StopQuestFromMap()) {
    case MenuServices::QuestStop::QuestStopped:
        leaving = false;
        break;
    case MenuServices::QuestStop::ObjectiveCleared:
        // The stop button's visibility comes from CanStopQuest, so it is worked out again once the
        // objective is cleared.
        RefreshMap();
        break;
    case MenuServices::QuestStop::Nothing:
        break;
    }
}

// Tests run in order, by text id or by element, and the first match wins. False ends Update at
// once; true lets it go on, where the leaving flag still keeps touches from the view after back or
// a level change.
bool MapMenu::HandleMapEvent(GuiElement* clicked) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    const auto push = [&](int32_t menuId) {
        if (menus) menus->RequestPush(menuId);
        leaving = true;
    };
    const int32_t textId = TextIdOf(clicked);
    if (textId == BackButtonText) {
        PlaySound(BackSound);
        if (menus) menus->RequestPop();
        leaving = true;
        return true;
    }
    // Without the null test, a null click would equal a missing element and open the quest log.
    if (clicked && clicked == GetElement(QuestLogElement)) {
        push(QuestLogMenu::Id);
        SendMenuTrackingEvent(QuestLogTracking);
        PlaySound(SelectSound);
        return false;
    }
    // In tutorial mode the click falls through to the tests below instead of opening the
    // inventory.
    if (clicked && clicked == GetElement(InventoryElement) && !game.IsTutorialMode()) {
        if (InventoryMenu* inventory = menus ? menus->Find<InventoryMenu>() : nullptr)
            inventory->SetTab(InventoryTab);
        push(InventoryMenu::Id);
        return false;
    }
    if (textId == DebugText) {
        // The debug switches are for development builds only.
        if (GetGuiSettings().debugMenus) push(DebugToggleMenu::Id);
        return false;
    }
    if (textId == LevelSelectText) {
        push(LevelSelectMenu::Id);
        return false;
    }
    if (clicked && clicked == GetElement(StopQuestElement)) {
        PlaySound(SelectSound);
        stopQuestionOpen = true;
        if (Popup* popup = Popup::GetInstance())
            popup->ShowMessage3(Text(StopQuestionText), Text(YesText), Text(NoText));
        return true;
    }
    if (textId == ChangeLevelText) {
        PlaySound(SelectSound);
        game.StartLevel(ChangeLevelName);
        leaving = true;
    }
    return true;
}

// An event closes the panel even if its text id is neither of the two known here; cancelling adds
// just the sound.
void MapMenu::HandlePanelEvent(GuiElement* clicked) {
    ClosePanel();
    const int32_t textId = TextIdOf(clicked);
    if (textId == CancelText) {
        PlaySound(SelectSound);
    } else if (textId == ConfirmText) {
        PlaySound(ConfirmSound);
        leaving = true;
        ConfirmMarker();
    }
}

bool MapMenu::IsCampsiteText(const std::string& text) {
    // A text missing from the table reads as "", the text of a trip trigger.
    return !text.empty() && (text == Text(CampsiteText) || text == Text(CampsiteOtherText));
}

// The text decides before the object: a campsite text takes the rest branch even if markerObject
// is set. Other texts need a Trigger, and a null or different object ends the call with nothing
// loaded.
void MapMenu::ConfirmMarker() {
    if (IsCampsiteText(markerText)) {
        const CampsiteRegistry* registry = CampsiteRegistry::GetInstance();
        if (Campsite* campsite = registry ? registry->current : nullptr)
            campsite->SetRestState(IsDay() ? Campsite::PassingToNight : Campsite::PassingToDay);
        // The menus close even when there is no current campsite to rest at.
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestCloseAll();
        return;
    }
    auto* trigger = dynamic_cast<Trigger*>(markerObject);
    if (!trigger) return;
    GuiMapView* view = GetMapView();
    const LevelDef* level = LevelDef::GetCurrent();
    // Hands the loading screen the map's sprite, pan and zoom as they stand; the pan is cut to
    // whole numbers, 12.7 becoming 12. Without a loading screen or a view the level is still
    // loaded.
    if (LoadingScreen* loading = LoadingScreen::GetInstance(); loading && view)
        loading->SetPreset(level ? level->GetMiniMapSprite() : LoadingScreen::NoBackground, 0,
                           static_cast<int32_t>(view->GetPanX()),
                           static_cast<int32_t>(view->GetPanY()), view->GetZoom());
    // Dropped before the load begins, so the menu keeps no pointer to the trigger afterwards; the
    // local variable carries the call.
    markerObject = nullptr;
    trigger->LoadTargetLevel();
}

// Layers go from back to front: map view, page, HUD, then backdrop and panel. The passed offsets
// are ignored and everything is drawn from the origin.
void MapMenu::Draw(int32_t /*x*/, int32_t /*y*/) {
    if (GuiMapView* view = GetMapView()) {
        view->tint = 0xFFFFFFFFu;
        view->highlightedMarker = -1;
        view->SetVisible(true);
        view->Draw(0, 0);
        view->SetVisible(false);
    }
    Menu::Draw(0, 0);
    MenuServices::Get().DrawHud();
    if (!markerTextShown) return;
    // A missing renderer or viewport costs only the backdrop; the panel is still drawn.
    if (Renderer* renderer = GetSpriteRenderer()) {
        const Rect* viewport = renderer->GetViewport();
        if (viewport)
            renderer->FillRect(Rect{0, 0, viewport->Width(), viewport->Height()}, PanelBackdrop);
    }
    DrawPanel(0, 0);
}
