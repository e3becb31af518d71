/*
 * Looks up the bought entry's content id in the product table, grants what that row describes, and
 * reports the grant to tracking. Everything that can refuse the delivery is checked before the
 * first change to the player or wallet, so a refused one leaves no partial grant. Saving and
 * rebuilding the screens come last and so see the new totals.
 */
#include "app/game/DeliverProduct.h"

#include "game/characters/Player.h"
#include "game/quests/Inventory.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"
#include "store/IAPCatalogue.h"
#include "store/StoreServices.h"
#include "world/World.h"

#include <optional>
#include <string>

namespace {

// Added to the player's level in the delivery event: level 3 is sent as 3628.
constexpr int32_t LevelFieldBase = 3625;
constexpr const char* NothingGiven = "-";

// What one delivery granted. An unset field is sent as "-", which keeps "not part of this product"
// apart from a granted 0.
struct Given {
    std::optional<int32_t> coins, cash, experience, health;
};

std::string GivenText(const std::optional<int32_t>& value) {
    return value ? std::to_string(*value) : std::string(NothingGiven);
}

// Runs after the grant, so the coins, cash, level and health it reads are those the player has
// afterwards. The fields are added in a fixed order; without a tracking manager nothing is sent.
void SendDeliveryEvent(int32_t row, const Player& player, const Inventory& inventory,
                       const Given& given) {
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    if (!tracking) return;
    TrackingEventBuilder event(*tracking, IAPCatalogue::DeliveryEventType);
    // The same row indexes both the name table and the product table, so the two must stay in
    // step.
    event.AddText(IAPProductNames()[row].name);
    event.AddIntKeepingName(inventory.GetCoins());
    event.AddIntKeepingName(inventory.GetCash());
    event.AddIntKeepingName(LevelFieldBase + player.level);
    event.AddIntKeepingName(static_cast<int32_t>(player.health));
    event.AddIntKeepingName(IAPCatalogue::GetLastPurchaseSource());
    event.AddText(GivenText(given.coins));
    event.AddText(GivenText(given.cash));
    event.AddText(GivenText(given.experience));
    event.AddText(GivenText(given.health));
    event.Send();
}

} // namespace

DeliveryOutcome DeliverProduct(const IAPCatalogueEntry& entry, IAPCatalogue* catalogue,
                               int32_t /*flag*/) {
    World* world = World::GetInstance();
    Player* player = world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
    Inventory* inventory = Inventory::GetInstance();
    if (!catalogue || !player || !inventory) return DeliveryOutcome::NoWorld;

    StoreServices& services = StoreServices::Get();
    int32_t row = FindIAPProductRow(entry.contentId);
    if (row >= 0) {
        const IAPProduct& product = IAPProducts()[row];
        Given given;
        int32_t packCoins = 0, packCash = 0;
        if (IsPackKind(product.kind)) {
            // Checked ahead of the sound and the grant: a pack whose item can't be found ends here
            // with nothing given or saved.
            if (!catalogue->FindPackItem(product.kind)) {
                services.ShowPopup(IAPCatalogue::FailedText);
                return DeliveryOutcome::PackMissing;
            }
        }
        services.PlayBuySound();
        switch (product.kind) {
        case IAPProduct::Cash:
            inventory->AddMoney(product.amount, Inventory::Cash);
            given.cash = product.amount;
            break;
        case IAPProduct::Coins:
            inventory->AddMoney(product.amount, Inventory::Coins);
            given.coins = product.amount;
            break;
        case IAPProduct::Health:
            player->AddMaxHealth(product.amount);
            given.health = product.amount;
            break;
        case IAPProduct::Experience:
            player->AddExperience(product.amount, false);
            given.experience = product.amount;
            break;
        default:
            // Every kind without its own case is handled as a pack. Its coins and cash come back
            // through the last two arguments, and both are reported even when 0.
            catalogue->GivePackContents(product.kind, packCoins, packCash);
            given.coins = packCoins;
            given.cash = packCash;
            break;
        }
        SendDeliveryEvent(row, *player, *inventory, given);
    }
    services.SaveGame();
    services.RebuildScreens();
    services.ClearInventorySelection();
    services.ShowPopup(IAPCatalogue::DeliveredText);
    return row >= 0 ? DeliveryOutcome::Delivered : DeliveryOutcome::UnknownProduct;
}
