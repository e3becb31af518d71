#include "app/game/GS_GamePlay.h"

#include "game/quests/Inventory.h"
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
    for (const PriceItem& price : prices) {
        if (!inventory) break;
        if (price.id == UpgradeItemId) {
            inventory->SetUpgradeBasePrice(price.currentPrice);
            continue;
        }
        Inventory::ShopEntry* entry = inventory->FindShopEntry(price.id);
        if (!entry) continue;
        const bool coins = price.priceType == PriceItem::Coins;
        entry->coinPrice = coins ? price.currentPrice : 0;
        entry->cashPrice = coins ? 0 : price.currentPrice;
        entry->discountPercent = static_cast<int32_t>(price.discount * PercentPerFraction);
        std::vector<Promotion> promotions;
        pricing->GetActivePromotionsForItem(price.id, promotions);
        if (!promotions.empty()) anyPromotion = true;
    }
    // Prices from the cache are no news to announce.
    if (anyPromotion && fromServer)
        if (Popup* popup = Popup::GetInstance()) popup->ShowKind8();
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        if (InventoryMenu* menu = menus->Find<InventoryMenu>()) menu->RebuildItemList();
}
