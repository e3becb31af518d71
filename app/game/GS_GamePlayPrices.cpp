/*
 * Carries a change in the pricing data over to the shop: it collects the changed and added ids,
 * asks the pricing database for their current prices and writes those into the item definitions.
 * Promotions are counted on the way, and the popup announces them only when the data came from the
 * server. The inventory menu rebuilds its list last, because it has to see the new definitions.
 */
#include "app/game/GS_GamePlay.h"

#include "engine/core/Log.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "store/DynamicPricingDB.h"
#include "store/DynamicPricingDataChangedEvent.h"

#include <vector>

using game::common::online::services::DynamicPricingDataChangedEvent;
using game::common::online::services::DynamicPricingDB;

void GS_GamePlay::OnPricesEvent(game::common::EventPtr event) {
    auto* changed = dynamic_cast<DynamicPricingDataChangedEvent*>(event.get());
    if (!changed || !pricing) return;
    // Removed items keep the shop's last price.
    std::vector<int32_t> ids;
    for (const PriceChange& change : changed->itemChanges)
        if (change.code == PriceChange::Changed || change.code == PriceChange::Added)
            ids.push_back(change.id);
    const bool fromServer = pricing->IsDataFromServer();
    std::vector<PriceItem> prices;
    pricing->GetItemPrices(ids, prices);

    Inventory* inventory = Inventory::GetInstance();
    bool anyPromotion = false;
    int32_t priced = 0;
    int32_t onSale = 0;
    for (const PriceItem& price : prices) {
        if (!inventory) break;
        // The upgrade has a base price in the inventory and no definition to update, so it is left
        // out of both counts and of the promotion check.
        if (price.id == UpgradeItemId) {
            inventory->SetUpgradeBasePrice(price.currentPrice);
            continue;
        }
        // The shop's cards show the definition's prices.
        ItemDef* item = inventory->FindPricedItem(price.id);
        if (!item) continue;
        // An item sells for one currency, and the other price is set to zero to clear a former
        // one. A price of 50 in coins gives coinPrice 50 and cashPrice 0.
        const bool coins = price.priceType == PriceItem::Coins;
        item->coinPrice = coins ? price.currentPrice : 0;
        item->cashPrice = coins ? 0 : price.currentPrice;
        item->discount = price.discount * PercentPerFraction;
        ++priced;
        std::vector<Promotion> promotions;
        pricing->GetActivePromotionsForItem(price.id, promotions);
        if (!promotions.empty()) {
            anyPromotion = true;
            // Counts items and not promotions: an item with two active ones adds one.
            ++onSale;
        }
    }
    LogPrintf("GS_GamePlay: shop prices of %d items from the %s, %d on sale\n", priced,
              fromServer ? "pricing service" : "pricing cache", onSale);
    // Prices from the cache are no news to announce.
    if (anyPromotion && fromServer)
        if (Popup* popup = Popup::GetInstance()) popup->ShowKind8();
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        if (InventoryMenu* menu = menus->Find<InventoryMenu>()) menu->RebuildItemList();
}
