/*
 * Runs the inventory screen: one page whose list, selection and drawing follow the current tab,
 * and an info box that takes over input while it shows. A tab change sets tab first, then rebuilds
 * the list, then selects in it, because selecting needs the new list. HandleEvents does not buy
 * anything itself; it marks the wish in pendingBuy. Entering takes over the camera's field of view
 * and Leaving gives it back, so the two states belong together. Update and Draw both branch on tab
 * and infoBoxShown, which must agree with what the page holds.
 */
#include "gui/menus/InventoryMenu.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiLevel.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBatch.h"
#include "gui/TouchManager.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"

#include <cmath>
#include <utility>

namespace {

constexpr uint32_t Opaque = 0xFF000000u;
constexpr uint32_t InfoDim = 0x88000000u;
// The share of the remaining way covered per update: a gap of 100 shrinks to 75, then 56.25. It
// counts updates, not milliseconds.
constexpr float SlideEase = 0.25f;
// The info box's records in update and draw order.
constexpr int32_t InfoRecords[] = {InventoryMenu::InfoFrame, InventoryMenu::InfoButtonC,
                                   InventoryMenu::InfoText, InventoryMenu::InfoButtonA,
                                   InventoryMenu::InfoButtonB};

struct TabInfo {
    int32_t buttonValue;
    int32_t screenCode;
};
// Indexed by tab; the upgrade grid has no button.
constexpr TabInfo Tabs[InventoryMenu::TabCount] = {
    {629, 4278}, {631, 4270}, {630, 4271}, {632, 4272}, {633, 4273}, {-1, -1}, {635, 4274},
};
// Tab-like values that change nothing.
constexpr int32_t IgnoredValues[] = {627, 628, 634};

// Negative values are refused before the search, since the upgrade grid's -1 in the table would
// otherwise match events without a value.
int32_t TabOfValue(int32_t value) {
    if (value < 0) return -1;
    for (int32_t t = 0; t < InventoryMenu::TabCount; ++t)
        if (Tabs[t].buttonValue == value) return t;
    return -1;
}

// An upgrade cell offers a purchase while its buy mark shows.
bool HasBuyMark(const GuiPage* cell) {
    const GuiElement* mark = cell ? cell->GetElement(InventoryMenu::CellBuyMark) : nullptr;
    return mark && mark->IsVisible();
}

// A card's own buttons carry inventory indices, which may equal a tab value.
bool InsideCard(const GuiElement* element, const GuiList* items) {
    // The search covers the list's displayed cards: the card itself, its three purchase buttons
    // and its direct elements. Without a list nothing counts as inside.
    if (!items) return false;
    for (const GuiElement* shown : items->GetDisplay()) {
        const auto* card = dynamic_cast<const GuiItemCard*>(shown);
        if (!card) continue;
        if (card == element || card->GetCoinButton() == element ||
            card->GetCashButton() == element || card->GetProductButton() == element)
            return true;
        for (int32_t n = 0; n < card->GetElementCount(); ++n)
            if (card->GetElement(n) == element) return true;
    }
    return false;
}

void Play(const char* label) {
    Menu::PlaySound(label);
}

} // namespace

// Without facts set, callers still get an object to work on. It is one static object shared by
// such calls, so it keeps whatever is written to it.
InventoryShelfFacts& InventoryMenu::Facts() {
    static InventoryShelfFacts none;
    return facts ? *facts : none;
}

InventoryMenu::~InventoryMenu() {
    ReleasePreviewModel();
}

void InventoryMenu::CreatePage() {
    // The preview model is released before the page is created again, as the destructor does at
    // the end.
    ReleasePreviewModel();
    Menu::CreatePage();
}

void InventoryMenu::SetTab(int32_t newTab) {
    // An index out of range leaves the present tab unchanged. This only sets the tab; the list is
    // not rebuilt here.
    if (newTab >= 0 && newTab < TabCount) tab = newTab;
}

void InventoryMenu::SetState(int32_t state) {
    Menu::SetState(state);
    CameraManager* camera = CameraManager::GetInstance();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (state == Entering) {
        if (camera) {
            // Must be read before the menu's own value is set below, or Leaving would have nothing
            // to restore.
            savedFieldOfView = camera->fovOverride;
            camera->fovOverrideEnabled = true;
            camera->SetFovOverride(MenuFieldOfView);
            camera->Update();
        }
        RebuildItemList();
        SelectListEntry(0, true);
        // The exchange empties openOnItem, so the request works for one entry only and the next
        // one starts on the first list entry.
        if (const ItemDef* item = std::exchange(openOnItem, nullptr)) {
            SelectItemDef(item, FreeByTimer);
            RebuildItemList();
        }
        if (PauseMenu* pause = menus ? menus->Find<PauseMenu>() : nullptr)
            pause->slideTarget = PauseSlideTarget;
        // Events still queued at this point are dropped, so they cannot act on the freshly opened
        // inventory.
        if (menus) menus->ClearEvents();
    } else if (state == Leaving && camera) {
        camera->fovOverrideEnabled = false;
        // A negative saved value is not put back; the menu's own field of view is set instead,
        // with the override already switched off.
        camera->SetFovOverride(savedFieldOfView < 0 ? MenuFieldOfView : savedFieldOfView);
    }
}

void InventoryMenu::ShowInfoText(int32_t textId) {
    // Remembered because the box's shop button leads to different tabs depending on the text
    // shown.
    infoText = textId;
    GuiPage* page = GetPage();
    if (GuiElement* panel = GetElement(InfoPanel)) {
        // The panel is visible only while its text is rebuilt. Outside of that, Update and Draw
        // make the info records visible just around their own calls.
        panel->SetVisible(true);
        page->ClearScrollPanel(InfoPanel);
        if (GetElement(InfoText))
            page->AddTextBox(InfoText, Text(textId), TextFont, 1, 1, 0, false, 0, false, false,
                             false);
        panel->SetVisible(false);
    }
    infoBoxShown = true;
}

// A step with dtMs of 0 still serves requests, selection and page, but takes no back request,
// shows no ad banner and handles no events. If step 8 closes the info box, the later parts of the
// same step already treat the page as active again.
int32_t InventoryMenu::Update(int32_t dtMs) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    MenuServices& game = MenuServices::Get();
    // 1. Menu music.
    if (!noMenuMusic && menus && menus->ShouldStartMenuMusic())
        if (SoundManager* sounds = SoundManager::GetInstance())
            menus->SetMenuMusic(sounds->PlayMusic(PooledString(MenuMusic), 0));
    // 2. Ad banner.
    if (dtMs > 0 && (!menus || menus->GetTransition() == InterfaceManager::NoTransition))
        game.ShowInventoryAdBanner();
    // 3. The discard answer.
    ServeDiscardAnswer();
    // 4. The item cards' requests.
    ServePendingRequest();
    // 5. The pause hub's slide and the preview.
    if (PauseMenu* pause = menus ? menus->Find<PauseMenu>() : nullptr)
        pause->slideOffset += (pause->slideTarget - pause->slideOffset) * SlideEase;
    AdvancePreview(float(dtMs));
    // 6. Turning the preview by drag.
    UpdateDragSpin();
    bool closed = false;
    if (dtMs > 0) {
        // 7. The back request.
        if (game.TakeBackRequest()) {
            Play(BackSound);
            // Back goes up one level: from the upgrade grid it returns to the weapons, and only
            // from the other tabs does it leave the inventory.
            if (tab == UpgradesTab) {
                LeaveUpgradeGrid();
            } else {
                // Leaving is set here so that the camera is restored; closed then keeps the step's
                // events from acting on a menu that is going away.
                SetState(Leaving);
                if (menus) menus->RequestPop();
                closed = true;
            }
        }
        // 8. The events of the last page update.
        if (!closed) HandleEvents();
    }
    // 9. The tab's selection.
    if (!infoBoxShown) {
        if (tab == BagTab) {
            UpdateBagSelection();
        } else if (tab == UpgradesTab) {
            UpdateUpgradeSelection();
        } else {
            UpdateItemSelection();
            if (tab == HorsesTab) UpdateHorseTab();
            if (tab == WeaponsTab) UpdateWeaponTab();
            if (tab == ClothesTab) UpdateClothesTab();
        }
    }
    // 10. The HUD and the page, or only the info box.
    if (!infoBoxShown) {
        game.HandleHudTouches();
        Menu::Update(dtMs);
    } else {
        // Cleared before the records update, so an event they post in the loop below is still
        // there for the next step.
        if (menus) menus->ClearEvents();
        for (int32_t record : InfoRecords)
            if (GuiElement* element = GetElement(record)) {
                element->SetVisible(true);
                element->Update(dtMs, 0, 0);
                element->SetVisible(false);
            }
    }
    // 11. The in-game HUD's animations go on under the menu.
    if (const PlayerController* controller = PlayerController::GetInstance())
        if (controller->hudLayout) controller->hudLayout->UpdateAnimations();
    return Finished;
}

// While a finger is down in the tab's drag area, the speed is the last horizontal movement; after
// release it decays.
void InventoryMenu::UpdateDragSpin() {
    const GuiElement* area = GetElement(tab == UpgradesTab ? UpgradeDragArea : DragArea);
    TouchManager* touches = TouchManager::GetInstance();
    const TouchManager::Slot* touch =
        area && touches
            ? touches->FindTouchInRect(area->GetRect(), TouchManager::Down | TouchManager::Move)
            : nullptr;
    if (touch) {
        const int32_t x = int32_t(touch->curX);
        // The first contact only records its position, as -1 means no earlier one. A move from 100
        // to 108 then gives a speed of 8, and a finger held still keeps the last speed.
        if (lastDragX != -1 && lastDragX != x) spinSpeed = float(x - lastDragX);
        lastDragX = x;
        return;
    }
    // Forgetting the position keeps the next touch from being measured against where this one
    // ended.
    lastDragX = -1;
    spinSpeed *= SpinDecay;
    // The decay has a floor: a slower spin is lifted to MinSpinSpeed in its own direction, and a
    // speed of 0 counts as positive. The speed thus never reaches rest.
    if (std::fabs(spinSpeed) < MinSpinSpeed)
        spinSpeed = spinSpeed < 0 ? -MinSpinSpeed : MinSpinSpeed;
}

void InventoryMenu::HandleEvents() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const GuiElement* event = GetEvent(i);
        if (!event) continue;
        const int32_t text = TextIdOf(event);
        const int32_t value = event->value;
        // While the info box shows, only the first event that is not null is looked at and the
        // rest are left, whether or not it was one of the box's buttons.
        if (infoBoxShown) {
            if (text == CloseInfoText) {
                Play(CloseSound);
                infoBoxShown = false;
            } else if (text == ShopText) {
                Play(TabChangeSound);
                // The bag-full text leads to buying a slot: the bag's capacity itself becomes the
                // selection, so a capacity of 20 selects 20. Other texts lead to the offers tab
                // and its first entry.
                if (infoText == BagFullText) {
                    tab = BagTab;
                    SendMenuTrackingEvent(BuySlotScreenCode);
                    currency = CoinCurrency;
                    const Inventory* inventory = Inventory::GetInstance();
                    selection = inventory ? inventory->GetCapacity() : NoSelection;
                    RebuildItemList();
                } else {
                    tab = OffersTab;
                    RebuildItemList();
                    SelectListEntry(0, true);
                }
                infoBoxShown = false;
            }
            return;
        }
        if (text == BackButtonText) {
            Play(BackSound);
            if (tab == UpgradesTab) {
                LeaveUpgradeGrid();
                // Unlike leaving the menu, this does not end the loop; the remaining events are
                // handled with the weapons tab active.
                continue;
            }
            SetState(Leaving);
            if (menus) menus->RequestPop();
            return;
        }
        if (event == GetElement(BackButton) && value == -1) {
            Play(BackSound);
            if (tab == UpgradesTab)
                LeaveUpgradeGrid();
            else if (menus)
                menus->RequestPop();
            return;
        }
        // In the upgrade grid an event without a value asks to buy the selected cell. It is used
        // up here even when nothing can be bought.
        if (value < 0 && tab == UpgradesTab) {
            if (selection >= 0) {
                // The selection is a cell code, the cell's place in the grid.
                const GuiPage* cell = size_t(selection) < upgradeCells.size()
                                          ? upgradeCells[size_t(selection)]
                                          : nullptr;
                // The selected cell is bought if it offers a purchase itself. If not, but its
                // prerequisite does, selection and currency move to the prerequisite, so that the
                // pending purchase is for that one.
                if (HasBuyMark(cell)) {
                    pendingBuy = true;
                } else if (HasBuyMark(prerequisiteCell)) {
                    pendingBuy = true;
                    selection = prerequisiteCode;
                    currency = prerequisiteCashPrice;
                }
            }
            continue;
        }
        // Value 631 gives tab 1, unless the event comes from a card, where the same number is an
        // inventory index. Such an event goes on to the buy test below. Clicking the present tab
        // is used up without effect.
        if (const int32_t target = TabOfValue(value);
            target >= 0 && !InsideCard(event, ItemCards())) {
            if (target != tab) SwitchTab(value);
            continue;
        }
        bool ignored = false;
        for (int32_t ignore : IgnoredValues) ignored = ignored || value == ignore;
        if (ignored) continue;
        if (text == BuyText) pendingBuy = true;
    }
}

const GuiList* InventoryMenu::ItemCards() const {
    // Null when the element is missing or is not a list; InsideCard accepts that.
    return dynamic_cast<const GuiList*>(GetElement(ItemList));
}

void InventoryMenu::SwitchTab(int32_t tabValue) {
    // The argument is a button value, not a tab index: 632 selects tab 3. The upgrade grid has no
    // such value and cannot be reached this way.
    const int32_t target = TabOfValue(tabValue);
    if (target < 0) return;
    tab = target;
    // One tracking event is sent per switch: here for the other tabs, at the end of the method for
    // the offers, after their list is built and selected.
    if (target != OffersTab) SendMenuTrackingEvent(Tabs[target].screenCode);
    if (target != OffersTab)
        if (auto* items = dynamic_cast<GuiList*>(GetElement(ItemList))) items->ResetScroll();
    if (target == ClothesTab) previewAngle = 0;
    RebuildItemList();
    if (target == WeaponsTab) {
        // The weapons tab opens on the current weapon, found as the first inventory entry that
        // holds it. With no match, no entry is selected here.
        const WeaponDef* current = CurrentWeapon();
        if (const Inventory* inventory = Inventory::GetInstance())
            for (const Inventory::Entry& entry : inventory->GetEntries())
                if (current && entry.item && entry.item->weapon == current) {
                    SelectItemDef(entry.item, FreeByTimer);
                    break;
                }
        RebuildItemList();
    } else {
        SelectListEntry(0, true);
    }
    if (target == OffersTab) SendMenuTrackingEvent(Tabs[target].screenCode);
}

void InventoryMenu::LeaveUpgradeGrid() {
    // Set before the rebuild, which would otherwise still run for the upgrade grid.
    tab = WeaponsTab;
    SendMenuTrackingEvent(LeaveUpgradesScreenCode);
    RebuildItemList();
    // The selection returns to the weapon in the slot being shown, which need not be the one
    // SwitchTab takes from CurrentWeapon.
    const WeaponDef* shown = Facts().GetSlotWeapon(weaponSlot);
    if (const Inventory* inventory = Inventory::GetInstance())
        for (const Inventory::Entry& entry : inventory->GetEntries())
            if (shown && entry.item && entry.item->weapon == shown) {
                SelectItemDef(entry.item, FreeByTimer);
                break;
            }
    RebuildItemList();
}

void InventoryMenu::Draw(int32_t x, int32_t y) {
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (viewport) renderer->FillRect(*viewport, Opaque);
    // Hidden during the page's own drawing, then drawn by hand after the connectors and bars, so
    // that they do not cover it.
    if (upgradeValueBox) upgradeValueBox->SetVisible(false);
    Menu::Draw(x, y);
    if (tab == UpgradesTab) {
        DrawUpgradeConnectors();
        DrawWeaponBars();
        if (upgradeValueBox) {
            upgradeValueBox->SetVisible(true);
            upgradeValueBox->Draw(0, 0);
        }
    } else if (tab == WeaponsTab) {
        DrawWeaponBars();
    } else if (tab == HorsesTab) {
        DrawHorseBars();
    }
    MenuServices::Get().DrawHud();
    // In the upgrade grid the model shows even with nothing selected; the other tabs need a
    // selection. It is drawn after the HUD and before the info box, which therefore lies on top of
    // both.
    if ((selection >= 0 || tab == UpgradesTab) && previewModel) DrawPreview();
    if (infoBoxShown) {
        if (viewport) renderer->FillRect(*viewport, InfoDim);
        for (int32_t record : InfoRecords)
            if (GuiElement* element = GetElement(record)) {
                // The records stay hidden outside this loop, so the page's drawing above does not
                // show them under the dimming.
                element->SetVisible(true);
                element->Draw(0, 0);
                element->SetVisible(false);
            }
    }
}

void InventoryMenu::DrawTutorialHighlight(int32_t what) {
    if (what == HighlightRequest) {
        if (GuiElement* element = GetElement(TutorialHighlight)) element->Draw(0, 0);
    } else if (what == Tabs[WeaponsTab].buttonValue && weaponsTabButton) {
        // Full scale has to be set before the layout, so that the button is drawn at the size the
        // layout was made for.
        weaponsTabButton->scale = 1.0f;
        weaponsTabButton->Layout();
        weaponsTabButton->Draw(0, 0);
    }
}

void InventoryMenu::DrawTutorialPanel() {
    if (GuiElement* element = GetElement(TutorialPanel)) element->Draw(0, 0);
}

void InventoryMenu::DrawUpgradeGrid() {
    if (GuiElement* element = GetElement(UpgradeGrid)) element->Draw(0, 0);
}

void InventoryMenu::DrawClipStatBar() {
    if (GuiElement* element = GetElement(ClipRow)) element->Draw(0, 0);
    // The bars come after the row, so they lie on top of it.
    DrawWeaponBars();
}
