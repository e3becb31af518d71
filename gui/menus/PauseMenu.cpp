/*
 * Runs the pause hub from two inputs, touches and a key highlight. HandleKey only records the wish
 * in static state; the next Update moves the highlight, turns a confirm into an event and passes
 * the menu's events to HandleEvent. Actions do not switch screens themselves but ask the interface
 * manager to push a menu or close them all. The back key goes through the popup instead, and
 * Update reads its answer in a later part of the same loop of steps.
 */
#include "gui/menus/PauseMenu.h"

#include "engine/core/TextTable.h"
#include "game/characters/ControllerMath.h"
#include "gui/GlesSprite.h"
#include "gui/GuiElement.h"
#include "gui/GuiSettings.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/menus/DebugToggleMenu.h"
#include "gui/menus/ExtrasMenu.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/KeyHighlight.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseOptionsMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestLogMenu.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"

// The highlight stops at both ends instead of wrapping: next on 4 stays 4, and previous on 0 stays
// 0. From NoHighlight, next gives 0. Even a key that changes nothing sets moved, which keeps
// FollowHighlight from jumping to a pressed button in that step.
int32_t PauseMenu::HandleKey(int32_t direction) {
    if (direction == 0 && highlight >= 0 && highlight <= 4) confirmRequest = true;
    if (direction == 1) {
        if (highlight <= 3) ++highlight;
        moved = true;
    }
    if (direction == -1) {
        if (highlight > 0) --highlight;
        moved = true;
    }
    return direction;
}

void PauseMenu::SetState(int32_t state) {
    quitPending = false;
    Menu::SetState(state);
}

int32_t PauseMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    const bool keyboard = game.GetInputMode() == 1;
    // Without a keyboard a remaining highlight becomes ClearHighlight for one step, so that
    // FollowHighlight can still pass the change to KeyHighlight before it resets the value to
    // NoHighlight. When a keyboard is in use and nothing is highlighted, the first button is
    // chosen.
    if (!keyboard && highlight != NoHighlight) highlight = ClearHighlight;
    if (keyboard && highlight == NoHighlight) highlight = 0;
    if (menus && menus->ShouldStartMenuMusic())
        if (SoundManager* sounds = SoundManager::GetInstance())
            menus->SetMenuMusic(sounds->PlayMusic(MenuMusic, 0));
    if (dtMs > 0) game.ShowAdBanner();

    Menu::Update(dtMs);
    game.HandleHudTouches();
    // The two requests are tested in order and only one is handled in a step: when the back
    // request is taken, the pause request is not asked for until a later step.
    if (game.TakeBackRequest()) {
        quitPending = true;
        PlaySound(BackSound);
        const TextTable* texts = TextTable::GetInstance();
        const auto text = [texts](int32_t id) {
            const char* found = texts ? texts->GetText(id) : nullptr;
            return found ? found : "";
        };
        if (Popup* popup = Popup::GetInstance())
            popup->ShowMessage3B(text(QuitQuestionText), text(YesText), text(NoText));
    } else if (game.TakePauseBackRequest()) {
        PlaySound(BackSound);
        Resume();
    }
    if (highlight >= 0 && highlight <= ClearHighlight) FollowHighlight();
    if (confirmRequest && highlight >= 0 && highlight <= 4 && menus) {
        // The confirmed button is pushed as an event before the loop below, so that a key needs no
        // actions of its own beside those in HandleEvent.
        if (GuiElement* button = GetElement(ButtonElements[highlight])) menus->PushEvent(button);
    }
    // Cleared even when it was not used, so a confirm without a highlighted button does not fire
    // later.
    confirmRequest = false;
    for (int32_t i = 0; i < GetEventCount(); ++i)
        if (!HandleEvent(GetEvent(i))) break;
    const Popup* popup = Popup::GetInstance();
    if (popup && popup->GetLastAnswer() == 1 && quitPending) {
        // Cleared before the exit, because the popup's last answer stays until the next question
        // and would otherwise trigger the exit again. The flag also ties the answer to this menu's
        // own question.
        quitPending = false;
        game.SaveAndExit();
    }
    // Each call covers a quarter of the remaining way, whatever the time step: from -150 towards 0
    // it goes to -112.5 and then to -84.375.
    slideOffset += (slideTarget - slideOffset) * 0.25f;
    return Finished;
}

// Without a key move in this step, a pressed button takes over the highlight. KeyHighlight gets
// both the previous and the new index, so previousHighlight may only be updated after that call.
// ClearHighlight is passed on once, then both indexes return to NoHighlight.
void PauseMenu::FollowHighlight() {
    if (!moved) {
        const int32_t pressed = KeyHighlight::FindPressed(*this, ButtonElements, highlight);
        if (pressed >= 0 && highlight < ClearHighlight) highlight = pressed;
    }
    moved = false;
    KeyHighlight::Show(*this, ButtonElements, previousHighlight, highlight);
    previousHighlight = highlight;
    if (highlight > 4) highlight = previousHighlight = NoHighlight;
}

// The offset is put back to its closed position with the target at 0, so the next opening slides
// in from -150.
void PauseMenu::Resume() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestCloseAll();
    slideTarget = 0;
    slideOffset = ClosedOffset;
}

// Does nothing when the interface manager has no inventory menu. Callers set the tab before they
// request the push.
void PauseMenu::SetInventoryTab(int32_t tab) {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (InventoryMenu* inventory = menus ? menus->Find<InventoryMenu>() : nullptr)
        inventory->SetTab(tab);
}

bool PauseMenu::HandleEvent(GuiElement* clicked) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // Shared by the entries that open another screen. A tracking value of 0 sends no event, and
    // passing slideTarget itself as the target leaves the slide unchanged. The highlight and a
    // waiting confirm are dropped, so neither acts on the hub when it comes back.
    const auto open = [&](int32_t menu, float target, int32_t tracking) {
        if (menus) menus->RequestPush(menu);
        slideTarget = target;
        PlaySound(ConfirmSound);
        if (tracking != 0) SendMenuTrackingEvent(tracking);
        highlight = NoHighlight;
        confirmRequest = false;
    };
    const int32_t textId = TextIdOf(clicked);
    // Text id 0 ends here, before the portal test at the end. That test is reached by elements
    // whose nonzero id the switch does not handle.
    if (textId == 0) return true;
    switch (textId) {
    case MapText:
        open(MapMenu::Id, 0, MapTracking);
        return false;
    case QuestLogText:
        open(QuestLogMenu::Id, 0, QuestLogTracking);
        return false;
    case InventoryText:
        open(InventoryMenu::Id, ClosedOffset, 0);
        return false;
    case OptionsText:
        open(PauseOptionsMenu::Id, 0, OptionsTracking);
        return false;
    case BackButtonText:
        PlaySound(BackSound);
        Resume();
        highlight = NoHighlight;
        confirmRequest = false;
        return true;
    case DebugText:
        // The debug switches are for development builds only.
        if (GetGuiSettings().debugMenus && menus) menus->RequestPush(DebugToggleMenu::Id);
        return false;
    case LevelSelectText:
        if (menus) menus->RequestPush(LevelSelectMenu::Id);
        return false;
    case StopQuestText:
        if (game.IsQuestRunning()) game.StopRunningQuest();
        highlight = NoHighlight;
        confirmRequest = false;
        return true;
    case ChangeLevelText:
        PlaySound(SelectSound);
        game.StartLevel(ChangeLevelName);
        return true;
    case WeaponsText:
        SetInventoryTab(WeaponsTab);
        if (menus) menus->RequestPush(InventoryMenu::Id);
        PlaySound(ConfirmSound);
        return true;
    case ExtrasText:
        if (game.IsAdBannerShown()) game.HideAdBanner();
        open(ExtrasMenu::Id, slideTarget, 0);
        return true;
    case BagText:
        // In tutorial mode the bag stays closed and control goes on to the portal test.
        if (!game.IsTutorialMode()) {
            SetInventoryTab(BagTab);
            open(InventoryMenu::Id, slideTarget, BagTracking);
            return true;
        }
        break;
    default:
        break;
    }
    // The portal is recognised by its element, not by a text id. The null test matters because a
    // page without that element also yields null.
    if (clicked && clicked == GetElement(PortalElement)) {
        SendMenuTrackingEvent(PortalTracking);
        if (menus) menus->StopMenuMusic();
        if (SoundManager* sounds = SoundManager::GetInstance()) {
            sounds->PauseGroup("m_ambiance");
            sounds->PauseGroup("sfx_amb");
        }
        const TextTable* texts = TextTable::GetInstance();
        game.OpenPortal(PromotionHostCode(texts ? texts->GetLanguage() : 0));
    }
    return true;
}

void PauseMenu::FillPanel(const Menu& menu, int32_t element) {
    const GuiElement* panel = menu.GetElement(element);
    Renderer* renderer = GetSpriteRenderer();
    if (!panel || !renderer) return;
    const float x = panel->GetX(), y = panel->GetY();
    // The far corner is added up before doubling: a panel at x 10 with content width 100 fills
    // from 20 to 220.
    renderer->FillRect(Rect{static_cast<int32_t>(2 * x), static_cast<int32_t>(2 * y),
                            static_cast<int32_t>(2 * (x + panel->GetContentWidth())),
                            static_cast<int32_t>(2 * (y + panel->GetHeight()))},
                       BackdropColour);
}

// The hub always draws at the origin, whatever the stack's offset.
void PauseMenu::Draw(int32_t /*x*/, int32_t /*y*/) {
    MenuServices& game = MenuServices::Get();
    game.DrawScene();
    FillPanel(*this);
    Menu::Draw(0, 0);
    game.DrawHud();
}

void PauseMenu::DrawBelow(int32_t x, int32_t y) {
    // The qualified call runs only the base class drawing. A virtual call would reach
    // PauseMenu::Draw and paint the scene, the panel fill and the HUD as well.
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        if (Menu* pause = menus->FindMenu(Id)) pause->Menu::Draw(x, y);
    // The hub's quads go out before the screen above starts its own.
    SpriteBank* bank = SpriteBank::GetInstance();
    if (GlesSprite* sprite = bank ? bank->GetSprite(BelowSpriteEntry) : nullptr) {
        sprite->Flush();
        sprite->BeginPaint();
    }
}
