/*
 * Fills a card's page records from a Content and then keeps the card live step by step. Setup
 * resolves text ids and hands over to Fill, which stores prices, flags and value and creates the
 * buttons and timer box that the later steps read. Update then runs the selection, the countdown
 * and the events in that order. Buttons are recognised by pointer, so an event matches only the
 * card that owns the element. The countdown text and box on the inventory menu's page are shared
 * between cards, and the selected card writes them.
 */
#include "gui/hud/GuiItemCard.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/ItemCardFacts.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "store/IAPCatalogue.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t TextFont = 0;
constexpr int32_t TextAlign = 1;
constexpr int32_t NoFace = -1;
constexpr int32_t DefaultColour = -1;
// ShowDiscount rounds up only above this fraction, so exactly one half is dropped.
constexpr float DigitRounding = 0.5f;
// The close event carries no value of its own.
constexpr int32_t CloseTrackingValue = 0;
// Prices and the count fill their texts with a number; the level text with the level.
constexpr const char* PriceConversions = "s";
constexpr const char* LevelConversions = "d";

// Never returns null: a negative id, a missing table and a missing text all give "", so the result
// can go straight to a formatter.
const char* Text(int32_t id) {
    const TextTable* table = TextTable::GetInstance();
    const char* text = id >= 0 && table ? table->GetText(id) : nullptr;
    return text ? text : "";
}

// The text, or empty with a log line when it does not fit limit characters.
std::string Bounded(std::string text, size_t limit, const char* what) {
    // The size counts bytes, and a text of exactly the limit is kept. A longer one is dropped
    // whole instead of being cut.
    if (text.size() <= limit) return text;
    LogErrorPrintf("item card: %s text of %zu characters refused (at most %zu)", what, text.size(),
                   limit);
    return std::string();
}

// The limit covers the finished text, words around the number included. The price passes through
// float, which is exact for whole numbers up to 16777216.
std::string PriceText(int32_t textId, int32_t price) {
    const TextTable* table = TextTable::GetInstance();
    const char* number = table ? table->FormatNumberLocal(float(price), false) : nullptr;
    // The digits are copied before the table is asked for the price text, so they do not depend on
    // how long the table keeps its number. Without a formatted number the plain digits are used.
    const std::string digits = number ? std::string(number) : std::to_string(price);
    std::string out;
    CheckedFormat(out, Text(textId), PriceConversions, digits.c_str());
    return Bounded(out, GuiItemCard::PriceTextLimit, "price");
}

// Looked up anew on every call, so no card holds on to a menu that has closed. Callers must expect
// null.
InventoryMenu* TheInventoryMenu() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->Find<InventoryMenu>() : nullptr;
}

GuiPage* MenuPage() {
    const InventoryMenu* menu = TheInventoryMenu();
    return menu ? menu->GetPage() : nullptr;
}

// A null page or missing record is ignored, so callers can pass MenuPage() on unchecked.
void ShowOnPage(GuiPage* page, int32_t record, bool on) {
    GuiElement* element = page ? page->GetElement(record) : nullptr;
    if (element) element->SetVisible(on);
}

int32_t OwnedCount(int32_t entry) {
    return GuiItemCard::facts ? GuiItemCard::facts->GetOwnedCount(entry) : 0;
}

// True only when facts is installed; UpdateCountdown relies on this when it uses facts without a
// test of its own.
bool HasFreePeriod(int32_t entry) {
    return entry >= 0 && GuiItemCard::facts && GuiItemCard::facts->HasFreePeriod(entry);
}

} // namespace

GuiItemCard::GuiItemCard() = default;
GuiItemCard::~GuiItemCard() = default;

// Const because it changes the element and not the card. A record the layout lacks is skipped.
void GuiItemCard::Show(int32_t record, bool on) const {
    if (GuiElement* element = Element(record)) element->SetVisible(on);
}

bool GuiItemCard::IsShown(int32_t record) const {
    const GuiElement* element = Element(record);
    return element && element->IsVisible();
}

// A negative id becomes a null string, while a valid id without text becomes "". Fill tells the
// two apart: null makes an unnamed card, "" a named one with an empty name.
void GuiItemCard::Setup(int32_t name, int32_t description, const Content& content) {
    nameText = name;
    descriptionText = description;
    const char* nameString = name >= 0 ? Text(name) : nullptr;
    const char* descriptionString = description >= 0 ? Text(description) : nullptr;
    Fill(nameString, descriptionString, content);
}

// The order matters: the icon, prices, value and lock are stored first because the Fill helpers
// read them from the card, and the flags are stored before the prices and buy buttons that depend
// on them.
void GuiItemCard::Fill(const char* name, const char* description, const Content& content) {
    icon = content.icon;
    coinPrice = content.coinPrice;
    cashPrice = content.cashPrice;
    product = content.product;
    value = content.entry;
    freeCash = false;
    // Icons of both sheets share one number range, so a second-sheet icon is shifted past the
    // first sheet here and FillIcon takes the shift off again. Unnamed cards use the second sheet
    // too.
    if (content.bank || !name) icon += SecondSheetFrom;
    // An entry the player already owns stays open below its required level, and without facts
    // nothing is locked.
    locked =
        facts && content.requiredLevel > facts->GetPlayerLevel() && OwnedCount(content.entry) == 0;
    const bool withDescription = description != nullptr;
    FillIcon(withDescription);

    if (name) {
        AddTextBox(withDescription ? NamePanelWithDescription : NamePanelWithoutDescription, name,
                   TextFont, TextAlign, TextAlign, NoFace, true, DefaultColour, false, false,
                   false);
    } else {
        AddTextBoxFront(NamePanelWithoutDescription, Text(UnnamedText), TextFont, TextAlign,
                        TextAlign, NoFace, true, DefaultColour, false, false, false);
    }
    if (withDescription)
        AddTextBox(DescriptionPanel, description, TextFont, TextAlign, TextAlign, NoFace, true,
                   DefaultColour, false, false, false);

    for (int32_t r : {FreeCashA, FreeCashC, FreeCashB, ClaimButton}) Show(r, false);
    // Pointers of an earlier fill are dropped before new elements are made. A button left null
    // cannot match in HandleEvents, since null events are skipped there.
    coinButton = cashButton = productButton = nullptr;
    timerBox = nullptr;
    for (int32_t r : {CountdownDecorationA, CountdownDecorationC, CountdownDecorationB})
        Show(r, false);
    // Has to follow the hiding of the decorations above, because it may show CountdownDecorationB
    // again.
    FillCountdown();

    for (int32_t r :
         {CountdownPanelA, CountdownPanelB, PricePanelA, PricePanelB, PricePanelC, PricePanelD})
        ClearScrollPanel(r);
    flags = content.flags;
    requiredLevel = content.requiredLevel;
    if (GuiElement* main = Element(MainButton)) main->value = value;
    // Action buttons start hidden; MarkSelected brings up those the flags allow.
    for (int32_t r : {HiddenAtFill, EquipAction, UpgradeAction, UseAction, DiscardAction})
        Show(r, false);
    Show(NoDescriptionMark, !withDescription);
    Show(CountMark, content.count > 0);
    Show(InUseMark, flags.inUse);

    const bool owned = flags.equip || flags.inUse;
    // FillPrices ends by hiding the discount badge, so ShowDiscount must come after it. A
    // product's own bonus takes the place of the entry's discount.
    if (!owned) {
        FillPrices();
        ShowDiscount(product ? product->bonusPercent : (facts ? facts->GetDiscount(value) : 0));
    }
    if (content.count > 0) {
        // The longest possible text, "x2147483647", has 11 characters and so fits both the buffer
        // and the limit.
        char count[CountTextLimit + 2];
        std::snprintf(count, sizeof count, "x%i", content.count);
        AddTextBox(CountPanel, Bounded(count, CountTextLimit, "count").c_str(), TextFont, TextAlign,
                   TextAlign, NoFace, true, DefaultColour, false, false, false);
    }

    ClearScrollPanel(ClearedPanel);
    Show(LockedMark, locked);
    if (locked) {
        if (auto* main = dynamic_cast<GuiButton*>(Element(MainButton)))
            main->SetFaceBases(LockedFace, LockedPressedFace);
        std::string level;
        // Levels are stored from 0 and shown from 1: a requiredLevel of 4 prints as 5.
        CheckedFormat(level, Text(LevelRequiredText), LevelConversions, requiredLevel + 1);
        AddTextBox(LevelTextPanel, Bounded(level, LevelTextLimit, "level").c_str(), TextFont,
                   TextAlign, TextAlign, NoFace, true, DefaultColour, false, false, false);
    }
    // This button is added whatever the lock and flags say, unlike those of FillBuyButtons. It
    // uses the coin panel but keeps its own pointer, so HandleEvents can tell it from a coin
    // purchase.
    if (product) {
        const std::string price =
            Bounded(IAPCatalogue::FormatPrice(product->price, product->priceFormat), PriceTextLimit,
                    "product price");
        productButton = AddBuyButton(CoinButtonPanel, price);
    }
    FillBuyButtons();
}

// The layout has one icon record for cards with a description and one for cards without; the
// unused one is hidden. A negative icon, or a record that is not a sprite, hides both.
void GuiItemCard::FillIcon(bool withDescription) {
    auto* shown = dynamic_cast<GuiSprite*>(
        Element(withDescription ? IconWithDescription : IconWithoutDescription));
    Show(withDescription ? IconWithoutDescription : IconWithDescription, false);
    if (icon < 0 || !shown) {
        Show(IconWithDescription, false);
        Show(IconWithoutDescription, false);
        return;
    }
    shown->SetVisible(true);
    // Icon 82 becomes frame 82 - 79 = 3 of the second sheet, while icon 78 is used as the frame
    // number unchanged.
    if (icon >= SecondSheetFrom) {
        shown->SetSpriteIndex(SecondSheet);
        shown->frame = icon - SecondSheetFrom;
    } else {
        shown->frame = icon;
    }
    // Sizing comes last because it depends on the frame just chosen.
    shown->SizeToFrame();
}

// Only a priced entry with a free period gets a timer. UpdateCountdown repeats the same test, so
// for other cards timerBox stays null and is not touched.
void GuiItemCard::FillCountdown() {
    if ((coinPrice <= 0 && cashPrice <= 0) || !HasFreePeriod(value)) return;
    timerText.fill('\0');
    timerBox = AddTextBox(TimerPanel, timerText.data(), TextFont, TextAlign, TextAlign, NoFace,
                          false, DefaultColour, false, false, false);
    // Stays hidden until UpdateCountdown knows whether the card is selected and whether the item
    // is free.
    if (timerBox) timerBox->SetVisible(false);
    Show(CountdownDecorationB, false);
    if (GuiPage* page = MenuPage()) {
        // Clearing the panel drops the previous card's box from its group.
        page->ClearScrollPanel(MenuCountdownPanel);
        ShowOnPage(page, MenuClaimMarkB, false);
        ShowOnPage(page, MenuClaimMarkA, false);
        GuiTextBox* shared =
            page->AddTextBox(MenuSharedCountdown, sharedCountdown.data(), TextFont, TextAlign,
                             TextAlign, NoFace, false, DefaultColour, false, false, false);
        // The menu's pointer has to move to the new box, because the cards reach the shared box
        // only through the menu.
        if (InventoryMenu* menu = TheInventoryMenu()) menu->sharedCountdownBox = shared;
        ShowOnPage(page, MenuCountdownPanel, true);
    }
    Show(CountdownDecorationA, false);
    Show(CountdownDecorationC, false);
    Show(CountdownDecorationB, true);
}

// Only a locked card shows its price as plain text here; an open card carries it as the label of
// its buy button.
void GuiItemCard::FillPrices() {
    for (const auto& [price, textId] :
         {std::pair{coinPrice, CoinPriceText}, std::pair{cashPrice, CashPriceText}}) {
        if (price <= 0) continue;
        const std::string text = PriceText(textId, price);
        if (locked)
            AddTextBox(LockedPricePanel, text.c_str(), TextFont, TextAlign, TextAlign, NoFace, true,
                       DefaultColour, false, false, false);
    }
    Show(DiscountBadge, false);
}

// Any flag means the entry is not for sale from this card. Coins win over cash: with coinPrice 500
// and cashPrice 5 only the coin button appears. The lock stops just the coin purchase, so a locked
// entry priced in cash alone still gets its button.
void GuiItemCard::FillBuyButtons() {
    if (flags.equip || flags.upgrade || flags.use || flags.discard || flags.inUse) return;
    const auto hidePrices = [this] {
        for (int32_t r : {PricePanelA, PricePanelC, PricePanelB, PricePanelD}) Show(r, false);
    };
    if (coinPrice > 0) {
        if (locked) return;
        hidePrices();
        coinButton = AddBuyButton(CoinButtonPanel, PriceText(CoinPriceText, coinPrice));
    } else if (cashPrice > 0) {
        hidePrices();
        cashButton = AddBuyButton(CashButtonPanel, PriceText(CashPriceText, cashPrice));
    }
}

GuiButton* GuiItemCard::AddBuyButton(int32_t container, const std::string& label) {
    return AddButtonEx(container, GuiButton::NoIcon, GuiButton::NoIcon, GuiButton::NoIcon,
                       BuyIconSprite, BuyAux, label.c_str(), BuyFace, BuyPressedFace, value, true);
}

// Shows the rounded percentage as two digit sprites, so it has to round to 99 at most. Zero or
// less returns without touching the badge, which FillPrices has already hidden.
void GuiItemCard::ShowDiscount(float percent) {
    if (percent <= 0) return;
    Show(DiscountBadge, true);
    const auto whole = int32_t(percent);
    int32_t tens = whole / 10;
    int32_t units = whole % 10;
    // 24.6 leaves 0.6 over and becomes 25; 19.75 takes the units to 10, which carries over to give
    // 20.
    if (percent - float(tens * 10 + units) > DigitRounding) {
        ++units;
        if (units == 10) {
            units = 0;
            ++tens;
        }
    }
    const auto digit = [this](int32_t record, int32_t by) {
        auto* sprite = dynamic_cast<GuiSprite*>(Element(record));
        const InterfaceLevel* level = sprite ? sprite->GetLayout() : nullptr;
        if (!level) return sprite;
        // Counts from the frame in the layout and not from the current one, so repeated calls do
        // not add up.
        sprite->frame = level->GetWord(sprite->GetIndex(), InterfaceLevel::SpriteFrameWord) + by;
        sprite->SizeToFrame();
        return sprite;
    };
    // A leading zero is hidden: 7 percent shows as "7".
    if (GuiSprite* tensSprite = digit(DiscountTens, tens)) tensSprite->SetVisible(tens != 0);
    digit(DiscountUnits, units);
}

// Prices of -1 keep the timer and buy button code from acting on this card, and freeCash lets
// clicks on the three free-cash elements count as clicks on the main button.
void GuiItemCard::ResetBadges(int32_t entry) {
    value = entry;
    freeCash = true;
    if (GuiElement* main = Element(MainButton)) main->value = entry;
    icon = NoIcon;
    coinPrice = cashPrice = -1;
    for (int32_t r : {FreeCashA, FreeCashB, FreeCashC}) Show(r, true);
    // Record 23 is ClaimButton; it must go too, since MarkSelected and UpdateSelection read its
    // visibility as "free to claim".
    for (int32_t r : {5, 6, 7, 8, 11, 13, 15, 29, 33, 39, 41, 43, 45, 48, 51, 54, 57, 60, 63, 23})
        Show(r, false);
}

// The base reset runs first, so the action buttons end hidden whatever visibility it leaves
// behind.
void GuiItemCard::Reset() {
    GuiPage::Reset();
    for (int32_t r : {EquipAction, UpgradeAction, UseAction, DiscardAction}) Show(r, false);
}

// While the claim button shows, no action is offered beside it. Equip is also left out for an
// entry already in use.
void GuiItemCard::MarkSelected() {
    if (GuiElement* main = Element(MainButton)) main->MarkSelected();
    if (IsShown(ClaimButton)) return;
    if (flags.equip && !flags.inUse) Show(EquipAction, true);
    if (flags.upgrade) Show(UpgradeAction, true);
    if (flags.use) Show(UseAction, true);
    if (flags.discard) Show(DiscardAction, true);
}

// The card keeps no selection flag of its own; the main button's state decides.
bool GuiItemCard::IsSelected() const {
    const auto* main = dynamic_cast<const GuiButton*>(Element(MainButton));
    return main && main->GetState() == GuiButton::Selected;
}

// Selection goes before the countdown because it hides the shared countdown, which UpdateCountdown
// shows again if the selected card has one running. The position arguments are not used, and a
// step without time does none of the card's own work.
void GuiItemCard::Update(int32_t dtMs, int32_t, int32_t) {
    GuiPage::Update(dtMs, 0, 0);
    if (dtMs <= 0) return;
    UpdateSelection();
    UpdateCountdown();
    HandleEvents();
}

void GuiItemCard::UpdateSelection() {
    if (!IsSelected()) return;
    GuiPage* page = MenuPage();
    const InventoryMenu* menu = TheInventoryMenu();
    // Clears what a previously selected card displayed, so a selected card without a timer leaves
    // no foreign countdown on the page.
    if (menu && menu->sharedCountdownBox) {
        menu->sharedCountdownBox->SetVisible(false);
        Show(CountdownDecorationB, false);
        ShowOnPage(page, MenuCountdownMark, false);
    }
    const bool claimable = IsShown(ClaimButton);
    ShowOnPage(page, MenuClaimMarkB, claimable);
    ShowOnPage(page, MenuClaimMarkA, claimable);
    Show(CountdownDecorationA, claimable);
    Show(CountdownDecorationC, claimable);
}

void GuiItemCard::UpdateCountdown() {
    if ((coinPrice <= 0 && cashPrice <= 0) || !HasFreePeriod(value)) return;
    int32_t hours = 0, minutes = 0, seconds = 0;
    // True means the item is free now; otherwise the three values hold the time left.
    const bool free = facts->GetFreeTimeLeft(value, hours, minutes, seconds);
    const bool selected = IsSelected();
    GuiPage* page = MenuPage();
    InventoryMenu* menu = TheInventoryMenu();
    GuiTextBox* shared = menu ? menu->sharedCountdownBox : nullptr;
    const auto show = [](GuiElement* element, bool on) {
        if (element) element->SetVisible(on);
    };
    // The claim button takes the place of the buy buttons, prices and timer, and a selected card
    // also swaps the page's countdown for the claim marks.
    if (free) {
        Show(ClaimButton, true);
        for (int32_t r : {CountdownDecorationB, CountdownDecorationA, CountdownDecorationC})
            Show(r, false);
        show(coinButton, false);
        show(cashButton, false);
        show(timerBox, false);
        for (int32_t r :
             {CountdownPanelA, PricePanelA, CountdownPanelB, PricePanelC, PricePanelB, PricePanelD})
            Show(r, false);
        if (selected) {
            Show(CountdownDecorationC, false);
            show(shared, false);
            ShowOnPage(page, MenuCountdownMark, false);
            ShowOnPage(page, MenuClaimMarkB, true);
            ShowOnPage(page, MenuClaimMarkA, true);
        }
    } else {
        // A running countdown appears in one place: on the card while it is not selected, in the
        // menu's shared box while it is.
        show(timerBox, !selected);
        Show(CountdownPanelA, selected);
        Show(CountdownPanelB, selected);
        for (int32_t r : {CountdownDecorationA, CountdownDecorationC, PricePanelA, PricePanelB,
                          PricePanelC, PricePanelD})
            Show(r, false);
        Show(CountdownDecorationB, !selected);
        if (selected) {
            show(shared, true);
            ShowOnPage(page, MenuCountdownMark, true);
            Show(CountdownDecorationB, false);
            Show(PricePanelA, false);
            ShowOnPage(page, MenuClaimMarkB, false);
            ShowOnPage(page, MenuClaimMarkA, false);
        }
    }
    // The label comes from the text table, so it is an argument, never the format.
    const int written = std::snprintf(timerText.data(), timerText.size(), "%s\n%02d:%02d:%02d",
                                      Text(CountdownText), hours, minutes, seconds);
    // snprintf returns the length it needed, so more than the limit means the text was cut; it is
    // then emptied instead of shown in part. A fitting text ends like "01:02:03" on its second
    // line.
    if (written < 0 || size_t(written) > TimerTextLimit) {
        LogErrorPrintf("item card: countdown text of %d characters refused", written);
        timerText.fill('\0');
    }
    if (timerBox) timerBox->SetText(timerText.data());
    if (selected) {
        // The shared box is given the static copy, whose storage outlasts this card.
        sharedCountdown = timerText;
        if (shared) shared->SetText(sharedCountdown.data());
    }
}

// Goes through the events of the step and acts on those raised by this card's own elements. A
// missing menu or popup drops the request.
void GuiItemCard::HandleEvents() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus) return;
    InventoryMenu* menu = TheInventoryMenu();
    Popup* popup = Popup::GetInstance();
    for (int32_t i = 0; i < menus->GetEventCount(); ++i) {
        const GuiElement* event = menus->GetEvent(i);
        if (!event) continue;
        if (event == Element(MainButton) ||
            (freeCash && (event == Element(FreeCashA) || event == Element(FreeCashB) ||
                          event == Element(FreeCashC)))) {
            if (auto* list = dynamic_cast<GuiList*>(GetParent())) list->SelectItem(this);
            MarkSelected();
            // The free-cash card opens the host's offer over the silenced menu.
            if (freeCash && !popupMode && menu) {
                menu->PrepareFreeCashOffer();
                MenuServices::Get().ShowFreeCashOffers();
            }
        } else if (event == coinButton || event == cashButton) {
            const int32_t currency = event == coinButton ? Coins : Cash;
            // In popup mode the purchase goes to the popup, which also uses the entry; it does not
            // fall back to the menu when there is no popup.
            if (popupMode && popup)
                popup->BuyAndUseEntry(value, currency);
            else if (!popupMode && menu)
                menu->RequestBuy(value, currency);
        } else if (event == productButton) {
            if (menu) menu->RequestBuy(value, Coins);
        } else if (event == Element(DiscardAction)) {
            if (menu) menu->RequestDiscard(value);
        } else if (event == Element(UseAction)) {
            // UseOnly and FreeClaim are both -1 but do not clash: the first goes only to the
            // popup, the second only to the menu.
            if (popupMode && popup)
                popup->BuyAndUseEntry(value, UseOnly);
            else if (!popupMode && menu)
                menu->RequestUse(value);
        } else if (event == Element(EquipAction)) {
            if (menu) menu->RequestEquip(value);
        } else if (event == Element(UpgradeAction)) {
            if (menu) menu->RequestUpgradeScreen(value);
        } else if (event == Element(CloseButton)) {
            if (menu) menu->RequestClose();
            SendMenuTrackingEvent(CloseTrackingValue);
        } else if (event == Element(ClaimButton)) {
            if (menu) menu->RequestBuy(value, FreeClaim);
            // Hidden before MarkSelected, which would otherwise return early and leave the action
            // buttons hidden.
            Show(ClaimButton, false);
            MarkSelected();
        }
    }
}
