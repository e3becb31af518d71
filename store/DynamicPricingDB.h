#pragma once
// The dynamic-pricing database: prices and promotions that the pricing service sends for the
// shop's items. It tells its own listeners (type 0) when prices are available. Until the
// service client exists the data is put in through the setters.
#include "app/game/EventDispatcher.h"
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <map>
#include <vector>

namespace game::common::online::services {

class DynamicPricingDB : public EventDispatcher, public InstanceHolder<DynamicPricingDB> {
public:
    // The event type its listeners register for.
    static constexpr int32_t PricesAvailable = 0;
    // Currency flags of a price.
    static constexpr int32_t CurrencyCoins = 0;
    static constexpr int32_t CurrencyCash = 1;

    struct ItemPrice {
        int32_t itemId = 0;
        int32_t currency = CurrencyCoins;
        int32_t price = 0;
        int32_t reserved0 = 0;
        int32_t reserved1 = 0;
        // The fraction taken off, 0 to 1.
        float discount = 0.0f;
    };

    int32_t GetDataVersion() const { return dataVersion; }
    // Appends the record of each id that has a price; ids without one are left out.
    void GetItemPrices(const std::vector<int32_t>& ids, std::vector<ItemPrice>& out) const;
    // True when the item has promotions; their ids go to out.
    bool GetPromotions(int32_t itemId, std::vector<int32_t>& out) const;

    void SetDataVersion(int32_t version) { dataVersion = version; }
    void SetPrice(const ItemPrice& price) { prices[price.itemId] = price; }
    void SetPromotions(int32_t itemId, std::vector<int32_t> ids) {
        promotions[itemId] = std::move(ids);
    }

private:
    int32_t dataVersion = 0;
    std::map<int32_t, ItemPrice> prices;
    std::map<int32_t, std::vector<int32_t>> promotions;
};

} // namespace game::common::online::services
