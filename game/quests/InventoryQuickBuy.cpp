// The quick-buy offer: while the player runs low on health, or short of ammunition for the
// weapon in hand, a page offers a health consumable or the weapon's ammunition to buy at once.
#include "game/quests/Inventory.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "gui/GameScreens.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <string>

namespace {

// Either limit alone makes health low. At 19 of 100 the ratio 0.19 is below 0.2; at 4.5 of 20 the
// ratio is 0.225, but the health is under LowHealth.
constexpr float LowHealthRatio = 0.2f;
constexpr float LowHealth = 5.0f;
// A full heal (negative amount) counts as this much.
constexpr double FullHealValue = 1e11;
constexpr int32_t IconElement = 2;
constexpr int32_t ClearedPanel = 3;
constexpr int32_t ButtonContainer = 4;
constexpr int32_t IconSpriteIndex = 1;
constexpr int32_t ButtonAux = 1;
constexpr float IconScale = 0.5f;
constexpr int32_t TakeForFreeText = 700;
constexpr int32_t TakeText = 627;
constexpr int32_t CoinPriceText = 722;
constexpr int32_t CashPriceText = 723;
constexpr int32_t BuyFace = 1306, BuyPressed = 1333;
constexpr int32_t FreeFace = 1288, FreePressed = 1315;
constexpr size_t PriceTextLength = 14;
constexpr int32_t QuickBuyTutorial = 1;
constexpr int32_t BuyTrackingCode = 11728;
constexpr const char* BuySound = "sfx_ui_item_buy";

// Null without a world, and also when the world's player entity is not a Player.
Player* CurrentPlayer() {
    World* world = World::GetInstance();
    return world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
}

// The weapon whose ammunition is watched: the one in hand, or while that is the default
// weapon, the one of the remembered slot.
const WeaponInstance* WatchedWeapon(Player& player) {
    WeaponInstance* current = player.GetCurrent();
    const PlayerDef* def = player.GetPlayerDef();
    // With the default weapon in hand and no remembered slot there is no weapon to watch, so no
    // ammunition is offered.
    if (current && def && current->definition == def->defaultWeapon)
        return player.returnWeaponSlot < 0 ? nullptr : player.GetSlot(player.returnWeaponSlot);
    return current;
}

// Whether the candidate's heal value is a better match for the missing health than the best.
bool BetterHeal(double value, double best, double missing) {
    // While the best is still FullHealValue, the starting value, any candidate replaces it. After
    // that a value climbs towards the missing health from below or comes down towards it from
    // above, but does not cross from one side to the other. With 80 missing, 50 gives way to 70
    // but not to 100, and 100 gives way to 90. A full heal replaces a best that falls short.
    return (value > missing && value < best) || (best < value && value < missing) ||
           (value >= FullHealValue && best < missing) || best >= FullHealValue;
}

double HealValue(const ItemDef& item) {
    return item.amount < 0 ? FullHealValue : double(item.amount);
}

} // namespace

void Inventory::CreatePopup() {
    popupCreated = true;
    page = GameScreens::Get().CreatePage(QuickBuyLayout);
}

void Inventory::ClearPendingItem() {
    pendingItem = nullptr;
    pendingFromStack = false;
    pendingPrice = 0;
    pendingFreeTime = 0;
}

// Low health comes first: an ammunition offer is dropped as soon as health runs low. Otherwise the
// offer stands only while the same ammoType is still short; -1 means that none is.
bool Inventory::PendingStillWanted(bool lowHealth, int32_t ammoType) const {
    if (!pendingItem) return false;
    if (lowHealth) return pendingItem->IsHealthConsumable();
    return ammoType >= 0 && pendingItem->itemType == ItemDef::TypeAmmunition &&
           pendingItem->ammoType == ammoType;
}

// Works in a fixed order: find what is short, drop an offer that no longer answers it, choose a
// new one if none is pending, then update the page and look for a press of its button. Item, price
// and free time are settled once, when the offer is chosen, and hold until it is cleared.
void Inventory::UpdatePopup(uint32_t stepMs) {
    Player* player = CurrentPlayer();
    if (!player) return;
    const bool lowHealth =
        player->health < LowHealth ||
        (player->maxHealth > 0.0f && player->health / player->maxHealth < LowHealthRatio);
    int32_t ammoType = -1;
    if (!lowHealth)
        if (const WeaponInstance* weapon = WatchedWeapon(*player))
            if (const WeaponDef* def = weapon->definition;
                def && !WeaponDef::IsMeleeType(def->weaponType)) {
                const Entry* ammo = FindAmmoEntry(def->ammoType);
                // Units in the bag and rounds in the weapon are added in 64 bits, so large counts
                // cannot overflow.
                const int64_t held = int64_t(ammo ? ammo->owned : 0) + weapon->rounds;
                // Short means no more than one upgraded clip in all. For a clip of 6, 2 rounds
                // loaded and 4 in the bag bring the offer; one more round and it is not made.
                if (held <= weapon->GetUpgradedClipSize(def->clipSize)) ammoType = def->ammoType;
            }
    const bool shortOfAmmo = ammoType >= 0;
    if (!PendingStillWanted(lowHealth, ammoType)) ClearPendingItem();

    if (!pendingItem && (lowHealth || shortOfAmmo)) {
        if (lowHealth) {
            const double missing = double(player->maxHealth) - double(player->health);
            double best = FullHealValue;
            // Health items the player already holds are tried first, since using one costs
            // nothing. The items of the level are searched only if no stack qualifies, and best
            // then still has its starting value.
            for (const Entry& stack : stacks)
                if (stack.item && stack.item->IsHealthConsumable() &&
                    BetterHeal(HealValue(*stack.item), best, missing)) {
                    best = HealValue(*stack.item);
                    pendingItem = stack.item;
                    pendingFromStack = true;
                }
            if (!pendingItem)
                for (const Entry& entry : entries)
                    if (entry.item && entry.item->IsHealthConsumable() &&
                        BetterHeal(HealValue(*entry.item), best, missing)) {
                        best = HealValue(*entry.item);
                        pendingItem = entry.item;
                    }
        } else {
            // The first matching entry wins, so the order in which the items are registered
            // decides between several of the same ammoType.
            for (const Entry& entry : entries)
                if (entry.item && entry.item->itemType == ItemDef::TypeAmmunition &&
                    entry.item->ammoType == ammoType) {
                    pendingItem = entry.item;
                    break;
                }
        }
        if (pendingItem && !pendingFromStack) {
            Entry* entry = GetEntry(pendingItem);
            // An item with a cash price is sold for cash even if it has a coin price too.
            const bool cash = pendingItem->cashPrice > 0;
            pendingCurrency = cash ? Cash : Coins;
            pendingPrice = cash ? pendingItem->cashPrice : pendingItem->coinPrice;
            // The timer is brought up to date before its time left is read; otherwise an item
            // whose period has just passed would still be charged for.
            UpdateFreeTimer(entry);
            pendingFreeTime = entry ? entry->freeTimeLeft : 0;
            if (pendingItem->freePeriodMs > 0.0f && pendingFreeTime <= 0) pendingPrice = 0;
        } else if (pendingItem) {
            pendingPrice = 0;
            pendingCurrency = Coins;
            pendingFreeTime = 0;
        }
        // The page is filled only when an offer is chosen, not on each update, so the button lives
        // as long as the offer and can be matched against events below.
        if (pendingItem) FillPage();
    }

    GameScreens& screens = GameScreens::Get();
    if (pendingItem && page) {
        // Events are cleared before the page updates, not after, since the loop below looks for
        // the button among those the update leaves.
        screens.ClearEvents();
        page->Update(int32_t(stepMs), 0, 0);
    }
    if (!buyButton) return;
    for (int32_t i = 0; i < screens.GetEventCount(); ++i)
        if (screens.GetEvent(i) == buyButton) {
            BuySelectedItem();
            break;
        }
}

// The button is reset before the page is checked, so without a page no button from an earlier
// offer remains. Expects pendingItem to be set.
void Inventory::FillPage() {
    buyButton = nullptr;
    if (!page) return;
    page->ClearScrollPanel(ClearedPanel);
    if (auto* icon = dynamic_cast<GuiSprite*>(page->GetElement(IconElement))) {
        icon->frame = pendingItem->icon;
        icon->SizeToFrame();
        icon->scaleX = icon->scaleY = icon->scaleZ = IconScale;
    }
    const bool takeForFree = InventoryServices::Get().IsTutorialMode() ||
                             (pendingItem->freePeriodMs > 0.0f && pendingFreeTime <= 0);
    // No price is shown in tutorial mode, for an item whose free period has passed, or at price 0,
    // as for one from the player's own stacks. All other offers go on to the price label.
    if (takeForFree || pendingPrice == 0) {
        const bool free = !takeForFree;
        buyButton = page->AddButton(ButtonContainer, GuiButton::NoIcon, GuiButton::NoIcon,
                                    GuiButton::NoIcon, IconSpriteIndex, ButtonAux,
                                    free ? TakeText : TakeForFreeText, free ? FreeFace : BuyFace,
                                    free ? FreePressed : BuyPressed, -1, false);
        return;
    }
    const TextTable* texts = TextTable::GetInstance();
    const char* format =
        texts ? texts->GetText(pendingCurrency == Coins ? CoinPriceText : CashPriceText) : nullptr;
    const std::string label = FormatOfferPrice(format, pendingPrice);
    buyButton =
        page->AddButtonEx(ButtonContainer, GuiButton::NoIcon, GuiButton::NoIcon, GuiButton::NoIcon,
                          IconSpriteIndex, ButtonAux, label.c_str(), BuyFace, BuyPressed, -1, true);
}

// Puts the formatted number into the localised text and cuts the result to PriceTextLength, so a
// label of 16 characters keeps its first 14. With a null format, or one that CheckedFormat
// refuses, the label is the number alone.
std::string Inventory::FormatOfferPrice(const char* format, int32_t price) {
    const TextTable* texts = TextTable::GetInstance();
    const std::string number = texts ? texts->FormatNumberLocal(float(price), false)
                                     : TextTable::FormatNumber(float(price), 0, "_", false);
    // The format is a localised text: only the one text argument is accepted.
    std::string label;
    if (!format || !CheckedFormat(label, format, "s", number.c_str())) label = number;
    if (label.size() > PriceTextLength) label.resize(PriceTextLength);
    return label;
}

void Inventory::DrawPopup() {
    if (!pendingItem) return;
    if (page) page->Draw(0, 0);
    InventoryServices& services = InventoryServices::Get();
    // The base services report every tutorial as shown and no tutorial mode, so without an
    // installed implementation this asks for nothing.
    if (!services.IsTutorialShown(QuickBuyTutorial) || services.IsTutorialMode())
        services.ShowTutorialOnce(QuickBuyTutorial);
}

// Clears the item and its button together. If the player is still short, the next UpdatePopup
// chooses a new offer.
void Inventory::EndOffer() {
    ClearPendingItem();
    buyButton = nullptr;
}

void Inventory::BuySelectedItem() {
    // UpdatePopup can drop the offer while buyButton is still set, so a press may arrive with
    // nothing pending.
    if (!pendingItem) return;
    ItemDef* item = pendingItem;
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlaySound(BuySound, 0.0f, 0.0f, 0.0f);
    InventoryServices& services = InventoryServices::Get();
    // A health item from the player's own stacks is simply used: no balance check, no payment and
    // no tracking event.
    if (item->IsHealthConsumable() && pendingFromStack) {
        services.SaveCommon();
        UseItem(item, 1);
        EndOffer();
        return;
    }
    const int32_t price = pendingPrice;
    const int32_t currency = pendingCurrency;
    const int32_t balance = currency == Coins ? coins : cash;
    // A negative price is refused as well, since AddMoney(-price) would turn it into a gain.
    if (price < 0 || price > balance) {
        GameScreens::Get().ShowNotEnoughCurrency(price, currency);
        EndOffer();
        return;
    }
    // The item is added before any money is taken, so a bag without room costs the player nothing.
    if (!AddItem(item, true, false)) {
        GameScreens::Get().ShowItem(item, price, currency);
        EndOffer();
        return;
    }
    // Only a purchase at price 0 starts the period again; paying while the timer runs leaves it as
    // it is.
    if (price == 0 && item->freePeriodMs > 0.0f) StartFreeItemTimer(GetEntry(item));
    AddMoney(-price, currency);
    if (item->IsHealthConsumable()) UseItem(item, 1);
    // Saved after the item, the payment, the timer and the use are all done, so that the record
    // holds the finished purchase and not a part of it.
    services.SaveCommon();
    services.TrackItemEvent(*item, BuyTrackingCode);
    EndOffer();
}

// Hands over the offered item and uses one unit at once, whatever its kind, with no balance check,
// payment, free timer or tracking event.
void Inventory::GivePendingItem() {
    if (!pendingItem) return;
    ItemDef* item = pendingItem;
    AddItem(item, false, false);
    UseItem(item, 1);
    EndOffer();
}
