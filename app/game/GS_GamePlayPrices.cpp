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
    std::vector<int32_t> ids;
    for (const DynamicPricingDataChangedEvent::Item& item : changed->GetItems())
        if (item.kind == DynamicPricingDataChangedEvent::KindItem ||
            item.kind == DynamicPricingDataChangedEvent::KindBundle)
            ids.push_back(item.itemId);
    const int32_t dataVersion = pricing->GetDataVersion();
    std::vector<DynamicPricingDB::ItemPrice> prices;
    pricing->GetItemPrices(ids, prices);

    Inventory* inventory = Inventory::GetInstance();
    bool anyPromotion = false;
    for (const DynamicPricingDB::ItemPrice& price : prices) {
        if (!inventory) break;
        if (price.itemId == UpgradeItemId) {
            inventory->SetUpgradeBasePrice(price.price);
            continue;
        }
        Inventory::ShopEntry* entry = inventory->FindShopEntry(price.itemId);
        if (!entry) continue;
        const bool coins = price.currency == DynamicPricingDB::CurrencyCoins;
        entry->coinPrice = coins ? price.price : 0;
        entry->cashPrice = coins ? 0 : price.price;
        entry->discountPercent = static_cast<int32_t>(price.discount * PercentPerFraction);
        std::vector<int32_t> promotions;
        if (pricing->GetPromotions(price.itemId, promotions)) anyPromotion = true;
    }
    // A first set of prices (version 0) is no news to announce.
    if (anyPromotion && dataVersion != 0)
        if (Popup* popup = Popup::GetInstance()) popup->ShowKind8();
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        if (InventoryMenu* menu = menus->Find<InventoryMenu>()) menu->RebuildItemList();
}
