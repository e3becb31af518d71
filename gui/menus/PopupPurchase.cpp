// The popup kinds that sell: more bag slots for an item that does not fit (kind 1), the
// in-app pack that covers a shortfall (kind 2) and the revive list after the death (kind 4).
#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/quests/Inventory.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiList.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/Menu.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "gui/menus/PopupElements.h"
#include "gui/menus/PopupServices.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

#include <algorithm>

namespace {

using namespace popup_elements;

constexpr const char* BuySound = "sfx_ui_item_buy";
constexpr int32_t FullBagText = 104;
constexpr int32_t NoCoinsText = 90, NoCashText = 91;
constexpr int32_t CoinAmountText = 722, CashAmountText = 723;
constexpr int32_t CoinIconFrame = 232, CashIconFrame = 238;
constexpr int32_t SlotBuyEvent = 11726, StoreEvent = 14840, PackBuySource = 14839;
constexpr int32_t ReviveTrackingContext = 13729;
constexpr int32_t PauseMenuId = 3;
constexpr int32_t ReviveCardLevel = 19;
constexpr int32_t ReviveAction = 97;
constexpr int32_t MiniDescText = 3; // the item's "miniDescTextID" among its texts
// Start value of the search for the smallest covering pack. The comparison is strict, so a pack of
// this amount or more can be picked only as the largest one.
constexpr int32_t NoAmount = 9999999;

// Title text and icon frame bases of the pack kinds 0..3.
struct PackLook {
    // Both are bases: the pack's rank among the packs of its kind is added to them, so texts and
    // frames must lie in a row in that order.
    int32_t title, icon;
};
// Indexed by the product's kind. The second pack of kind 1 has rank 1 and gets text 2101 and frame
// 233.
constexpr PackLook PackLooks[] = {{2106, 238}, {2100, 232}, {2117, 244}, {2112, 249}};

// Null without a world, and also when the world's player is not an Actor.
Actor* ThePlayer() {
    const World* world = World::GetInstance();
    return world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
}

// The type check is what makes the static cast valid; a missing element or one of another type is
// left alone.
void SetFrame(GuiElement* element, int32_t frame) {
    if (element && element->GetType() == GuiElement::SpriteType)
        static_cast<GuiSprite*>(element)->ShowFrameSized(frame);
}

// Any other currency costs 0, which is how a use-only call of BuyAndUseEntry passes the balance
// test and takes no money.
int32_t PriceIn(const ItemDef& item, int32_t currency) {
    if (currency == Inventory::Coins) return item.coinPrice;
    if (currency == Inventory::Cash) return item.cashPrice;
    return 0;
}

// Does nothing while the inventory menu does not exist, so a purchase made elsewhere can call it
// too.
void RebuildInventoryMenu() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (auto* menu =
            menus ? dynamic_cast<InventoryMenu*>(menus->FindMenu(InventoryMenu::Id)) : nullptr)
        menu->RebuildItemList();
}
} // namespace

// One pass over the catalogue keeps two candidates, the smallest pack that covers the shortfall
// and the largest of all, and the second counts only when the first is missing. The result is a
// row number, which FillShortfallOffer and BuyPack use as it is.
int32_t Popup::FindProductForShortfall(int32_t amount, int32_t currency) {
    if (currency != Inventory::Coins && currency != Inventory::Cash) return -1;
    // Without an inventory the wallet is empty.
    const Inventory* inventory = Inventory::GetInstance();
    const int32_t balance = !inventory                     ? 0
                            : currency == Inventory::Coins ? inventory->GetCoins()
                                                           : inventory->GetCash();
    // Taken in 64 bits so that the subtraction cannot overflow. It is zero or negative when the
    // wallet already covers the amount, and then the smallest pack of the kind wins.
    const int64_t shortfall = int64_t(amount) - balance;
    const int32_t packKind = currency == Inventory::Coins ? IAPProduct::Coins : IAPProduct::Cash;
    const auto& products = IAPProducts();
    int32_t covering = -1, largest = -1;
    int64_t coveringAmount = NoAmount;
    int32_t largestAmount = 0;
    for (int32_t row = 0; row < IAPProductCount; ++row) {
        const IAPProduct& product = products[size_t(row)];
        // A pack without an amount (the store has not told it yet) covers nothing.
        if (product.kind != packKind || product.amount <= 0) continue;
        // With 300 coins and a price of 1000 the shortfall is 700: of packs with 500, 1000 and
        // 5000 the one with 1000 is taken. At a price of 9000 none covers 8700, so the 5000 pack
        // is returned. Of equal amounts the earlier row stays.
        if (product.amount >= shortfall && product.amount < coveringAmount) {
            covering = row;
            coveringAmount = product.amount;
        }
        if (product.amount > largestAmount) {
            largest = row;
            largestAmount = product.amount;
        }
    }
    return covering >= 0 ? covering : largest;
}

// The offer's fields are set before Open, which fills the page from them. All are overwritten,
// callback and entry flag included, so nothing of an earlier offer reaches BuySlots.
void Popup::ShowItem(ItemDef* item, int32_t price, int32_t currency) {
    const Inventory* inventory = Inventory::GetInstance();
    if (inventory && inventory->GetCapacity() >= Inventory::MaxCapacity) {
        ShowMessage(Menu::Text(FullBagText));
        return;
    }
    shownItem = item;
    offerItem = item;
    shownPrice = price;
    shownCurrency = currency;
    slotCount = 1;
    offerEntry = false;
    callbackTarget = nullptr;
    BeginShow(KindItem);
    Open();
}

void Popup::ShowItemEntry(ItemDef* item, int32_t price, int32_t currency) {
    if (!item) return;
    ShowItem(item, price, currency);
    // Set after ShowItem, which clears the flag, and only if the popup really shows kind 1 and not
    // the full-bag message.
    if (kind == KindItem) offerEntry = true;
}

// ShowItem gets a null item so that offerItem stays null: that sends BuySlots into its callback
// branch, where no item is sold. The fields below come after the call because it resets them.
void Popup::ShowItemCallback(const ItemDef* item, InteractionComponent* caller, int32_t slots) {
    ShowItem(nullptr, 0, 0);
    if (kind != KindItem) return;
    shownItem = item;
    // Zero or a negative count still offers one slot.
    slotCount = std::max(1, slots);
    callbackTarget = caller;
}

void Popup::ShowNotEnoughCurrency(int32_t price, int32_t currency) {
    const int32_t product = FindProductForShortfall(price, currency);
    // Also reached with a currency that is neither coins nor cash, since the search answers -1 for
    // it; the text is then the cash one.
    if (product < 0) {
        ShowMessage(Menu::Text(currency == Inventory::Coins ? NoCoinsText : NoCashText));
        return;
    }
    offerProduct = product;
    shortCurrency = currency;
    shortAmount = price;
    offerEntry = false;
    BeginShow(KindNotEnoughCurrency);
    Open();
}

// The price depends on the present capacity, so it is read anew at each filling. It uses the coin
// text because BuySlots charges coins. Without an inventory the element gets no text.
void Popup::FillItemOffer() {
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    AddText(SlotPriceElement,
            Inventory::FormatOfferPrice(Menu::Text(CoinAmountText),
                                        inventory->GetSlotPrice(inventory->GetCapacity())),
            0, 1, 7, false, false);
}

void Popup::FillShortfallOffer() {
    if (offerProduct < 0 || offerProduct >= IAPProductCount) return;
    const IAPProduct& product = IAPProducts()[size_t(offerProduct)];
    // Counts the earlier rows of the same kind, which gives the pack's rank. With kinds 1, 0, 1 in
    // rows 0 to 2, the pack in row 2 has rank 1, though its row number is 2. Reordering the
    // catalogue therefore changes titles and icons.
    int32_t before = 0;
    for (int32_t row = 0; row < offerProduct; ++row)
        before += IAPProducts()[size_t(row)].kind == product.kind;
    const bool coins = shortCurrency == Inventory::Coins;
    AddText(ShortTextElement, Menu::Text(coins ? NoCoinsText : NoCashText), 0, 1, 7, false, false);
    SetFrame(Element(ShortIconElement), coins ? CoinIconFrame : CashIconFrame);
    // A kind outside the table gets no title or icon here; its amount and price are still filled
    // in.
    if (product.kind >= 0 && product.kind < int32_t(std::size(PackLooks))) {
        const PackLook& look = PackLooks[product.kind];
        SetFrame(Element(PackIconElement), look.icon + before);
        AddText(PackTitleElement, Menu::Text(look.title + before), 0, 1, 7, false, false);
    }
    AddText(PackAmountElement,
            Inventory::FormatOfferPrice(Menu::Text(coins ? CoinAmountText : CashAmountText),
                                        product.amount),
            0, 1, 7, false, false);
    if (const IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) {
        const IAPCatalogueEntry& entry = catalogue->GetEntry(offerProduct);
        AddText(PackPriceElement, IAPCatalogue::FormatPrice(entry.price, entry.priceFormat), 0, 1,
                7, false, false);
    }
}

// True ends the handling of the click. The kind is tested along with the button, so an element of
// another kind's group does not trigger a purchase.
bool Popup::HandlePurchaseClick(const GuiElement* event) {
    if (kind == KindItem && IsButton(event, SlotBuyButton)) {
        BuySlots();
        return true;
    }
    if (kind == KindNotEnoughCurrency && IsButton(event, PackBuyButton)) {
        BuyPack();
        return true;
    }
    if (kind == KindNotEnoughCurrency && IsButton(event, StoreButton)) {
        // The store opens after this kind closed; later clicks of the step still count.
        const int32_t page = shortCurrency;
        // The currency is copied first because closing this kind can bring back the one beneath
        // it, and the store page must still match the shortfall.
        CloseKind();
        PopupServices::Get().OpenInGameStore(page);
        SendMenuTrackingEvent(StoreEvent);
    }
    return false;
}

// Two separate purchases: the slots for coins, then the item in its own currency or the object's
// callback. The slots stay bought even if the second part fails.
void Popup::BuySlots() {
    SendMenuTrackingEvent(SlotBuyEvent);
    Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    // Never beyond the maximum: with 31 of 32 slots and three wanted, one is bought, and the cost
    // below is for that one only.
    const int32_t slots = std::min(slotCount, Inventory::MaxCapacity - inventory->GetCapacity());
    if (slots <= 0) {
        LogPrintf("popup: the bag has all its slots; nothing bought\n");
        CloseKind();
        return;
    }
    const int32_t cost = inventory->GetSlotsPrice(slots);
    // The money is taken before the capacity grows, so a refused payment leaves the bag unchanged
    // and leads to the pack offer for the slots' cost.
    if (!inventory->AddMoney(-cost, Inventory::Coins)) {
        ShowNotEnoughCurrency(cost, Inventory::Coins);
        return;
    }
    inventory->SetCapacity(inventory->GetCapacity() + slots);
    Menu::PlaySound(BuySound);
    // Sent after the capacity was raised, so the event carries the new size.
    MenuServices::Get().SendTrackingEvent(InventoryMenu::SlotTrackingType, cost,
                                          inventory->GetCapacity());
    // Only noted here and acted on after the save, so the slots already paid for are stored before
    // the next kind opens.
    bool shortfall = false;
    if (offerItem) {
        // The add is tried before the item's price is taken: nothing is paid for an item that
        // still does not fit.
        if (!inventory->Fits(offerItem)) {
            LogPrintf("popup: the offered item still does not fit; it is not bought\n");
        } else if (shownPrice != 0 && !inventory->AddMoney(-shownPrice, shownCurrency)) {
            shortfall = true;
        } else {
            inventory->AddItem(offerItem, true, false);
            InventoryServices::Get().TrackItemEvent(*offerItem, InventoryMenu::BuyTrackingContext);
            if (offerEntry) {
                // The entry is looked up by the item just added; the menu is rebuilt afterwards so
                // that it shows the new state.
                inventory->StartFreeItemTimer(inventory->GetEntry(offerItem));
                RebuildInventoryMenu();
            }
        }
    } else if (callbackTarget) {
        // The interaction runs again with the enlarged bag, so this must follow SetCapacity. If
        // the object has gone, the pointer is null and only the slots are bought.
        callbackTarget->FireOnInteract();
    }
    InventoryServices::Get().SaveCommon();
    if (shortfall)
        ShowNotEnoughCurrency(shownPrice, shownCurrency);
    else
        CloseKind();
}

// Only starts the purchase by the catalogue row; no currency is added to the wallet here. Without
// a catalogue the popup still closes.
void Popup::BuyPack() {
    Menu::PlaySound(BuySound);
    if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance())
        catalogue->BuyProduct(offerProduct, PackBuySource);
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    // Opened only when no menu is up, so a menu the player already has open is not replaced.
    if (!menus || !menus->IsMenuOpen()) PopupServices::Get().OpenMenu(PauseMenuId);
    CloseKind();
}

// The order matters: BeginShow sets the kinds, Open rebuilds the page and empties the list's
// panel, and only then can the cards go in.
void Popup::ShowList() {
    BeginShow(KindList);
    Open();
    InventoryServices::Get().SaveCommon();
    BuildReviveList();
}

// The entries are built even if no card can be shown. Their index refers to the stacks or to the
// catalogue, depending on which source was used, so the two must not be mixed.
void Popup::BuildReviveList() {
    reviveEntries.clear();
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory) return;
    const auto& stacks = inventory->GetStacks();
    for (size_t i = 0; i < stacks.size(); ++i)
        if (stacks[i].item && stacks[i].item->IsHealthConsumable() && stacks[i].owned > 0)
            reviveEntries.push_back({int32_t(i), stacks[i].item});
    // Decides the whole list: one owned health item is enough to hide the shop's. Stacks with none
    // left do not count.
    const bool owned = !reviveEntries.empty();
    if (!owned) {
        const auto& entries = inventory->GetEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].item && entries[i].item->IsHealthConsumable())
                reviveEntries.push_back({int32_t(i), entries[i].item});
    }
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    auto* list = dynamic_cast<GuiList*>(Element(ReviveListElement));
    if (!menus || !list || menus->levels.size() <= size_t(ReviveCardLevel)) return;
    // The list keeps its cards when a kind opened over it returns.
    if (previousKind == KindList) return;
    for (size_t n = 0; n < reviveEntries.size(); ++n) {
        const ItemDef& item = *reviveEntries[n].item;
        auto card = std::make_unique<GuiItemCard>();
        card->BuildFromLevel(menus->levels[ReviveCardLevel].get());
        GuiItemCard::Content content;
        content.icon = item.icon;
        // The position in reviveEntries, not the entry's stored index; BuyAndUseEntry expects this
        // number back.
        content.entry = int32_t(n);
        content.requiredLevel = item.level;
        // -1 stands for no price, as an owned item is just used.
        content.coinPrice = owned ? -1 : item.coinPrice;
        content.cashPrice = owned ? -1 : item.cashPrice;
        content.flags.use = owned;
        card->Setup(item.texts[ItemDef::NameText], item.texts[MiniDescText], content);
        card->popupMode = true;
        // The card's ownership goes to the list here.
        list->AddItem(card.release());
    }
}

// All checks come before any change, so each early return leaves wallet, items and the dead player
// as they were. The price is read from the item, not from the card.
void Popup::BuyAndUseEntry(int32_t entry, int32_t currency) {
    Inventory* inventory = Inventory::GetInstance();
    if (entry < 0 || size_t(entry) >= reviveEntries.size() || !inventory) {
        LogPrintf("popup: no revive entry %d\n", entry);
        return;
    }
    ItemDef* item = reviveEntries[size_t(entry)].item;
    const bool paying = currency == Inventory::Coins || currency == Inventory::Cash;
    // Without a paying currency the price below is 0, so this is the only test that stops the use
    // of an item the player does not have.
    if (!paying && inventory->GetItemCount(item) <= 0) {
        LogPrintf("popup: revive item not owned and not bought; nothing used\n");
        return;
    }
    const int32_t price = PriceIn(*item, currency);
    const int32_t balance =
        currency == Inventory::Coins ? inventory->GetCoins() : inventory->GetCash();
    // An item for 200 coins with 150 in the wallet opens the pack offer for 200. The entries are
    // kept, so the list can be used again afterwards.
    if (balance < price) {
        ShowNotEnoughCurrency(price, currency);
        return;
    }
    if (price > 0) inventory->AddMoney(-price, currency);
    inventory->UseItem(item, 1);
    // Closes the popup outright instead of through CloseKind, so no waiting kind returns over the
    // revived player.
    open = false;
    RevivePlayer(*item);
    InventoryServices::Get().TrackItemEvent(*item, ReviveTrackingContext);
}

void Popup::RevivePlayer(const ItemDef& item) {
    if (Actor* player = ThePlayer()) {
        player->Revive();
        // Written after Revive, so the item's amount decides the health: 500 with a maximum of 300
        // gives 300, and a negative amount gives 0.
        player->health = std::clamp(float(item.amount), 0.0f, player->maxHealth);
        player->PlayAction(ReviveAction);
    }
    // The camera and the death scene are handled even without a player, so the scene still ends.
    if (PlayerController* controller = PlayerController::GetInstance()) controller->ResetCamera();
    PopupServices::Get().EndDeathScene();
}
