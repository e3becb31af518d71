#pragma once
// The prices of the shop items and the promotions of the pricing service, in memory. It merges
// each parsed reply into its id-sorted lists and tells its listeners (type 0) exactly what was
// added, changed or removed; links the running promotions with their items and reprices through
// an exchangeable rule; starts and ends promotions by the local clock every 5000 ms of step
// time; and keeps the last changing reply in a cache file that it reloads when it is created.
#include "engine/core/EventDispatcher.h"
#include "engine/core/InstanceHolder.h"
#include "store/DynamicPricingDataChangedEvent.h"
#include "store/PriceItem.h"
#include "store/Promotion.h"
#include "store/pricing/PriceRule.h"
#include "store/pricing/StepTimer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class PriceDataDownloader;
class PricingData;

namespace game::common::online::services {

class DynamicPricingDB : public InstanceHolder<DynamicPricingDB>, public EventDispatcher {
public:
    // The event type its listeners register for.
    static constexpr int32_t PricesAvailable = 0;
    // The cache file, in the SD game folder.
    static constexpr const char* CacheFileName = "dynamic_pricing_cache";

    DynamicPricingDB();
    ~DynamicPricingDB() override;

    // Drives the downloader and the sale timer by the application's step time.
    void Update();
    // Merges a parsed reply; called by the reply itself once it parsed.
    void ApplyPriceData(const PricingData& reply);
    // Takes the rule, reprices everything and reports the moved prices.
    void SetPriceCalculator(std::unique_ptr<PriceRule> rule);

    bool IsDataFromServer() const { return fromServer; }
    bool FindItem(int32_t id, PriceItem& out) const;
    bool FindPromotion(int32_t id, Promotion& out) const;
    // Appends the item of each id that exists; true when every id was found.
    bool GetItemPrices(const std::vector<int32_t>& ids, std::vector<PriceItem>& out) const;
    bool GetAllItems(std::vector<PriceItem>& out) const;
    bool GetAllPromotions(std::vector<Promotion>& out) const;
    // False for an unknown item; else appends its running linked promotions (maybe none).
    bool GetActivePromotionsForItem(int32_t itemId, std::vector<Promotion>& out) const;
    // Appends each item with a running linked promotion, once, in id order.
    void GetItemsOnSale(std::vector<PriceItem>& out) const;
    bool GetPromotionItemIds(int32_t promotionId, std::vector<int32_t>& out) const;
    bool GetPromotionItems(int32_t promotionId, std::vector<PriceItem>& out) const;
    // The ascending ids, without repeats, of the items linked to any of the promotions.
    void CollectPromotionItemIds(const std::vector<int32_t>& promotionIds,
                                 std::vector<int32_t>& out) const;
    void GetItemsOfPromotions(const std::vector<int32_t>& promotionIds,
                              std::vector<PriceItem>& out) const;

    void LoadPricingCache();
    void SavePricingCache(const PricingData& reply);

protected:
    void OnListenerAdded(int32_t typeId, const EventListenerPtr& listener) override;

private:
    using Event = DynamicPricingDataChangedEvent;

    // The sale timer's pass: starts and ends promotions at the current local time.
    void OnSaleTimer();

    void MergePromotions(const std::vector<Promotion>& incoming, std::vector<PriceChange>& out);
    void MergeItems(const std::vector<PriceItem>& incoming, std::vector<PriceChange>& out);
    void IndexPromotion(const Promotion& promotion);
    void UnindexPromotion(const Promotion& promotion);
    void RebuildPromotionIndex();
    bool RemovePromotion(int32_t id);
    void RecomputeAllPrices();
    bool RepriceItem(PriceItem& item);
    void RepriceItems(const std::vector<int32_t>& ids, std::vector<PriceChange>& out);
    void RepriceAll(std::vector<PriceChange>& out);
    // Ids of the changes, in list order.
    static std::vector<int32_t> IdsOf(const std::vector<PriceChange>& changes);

    PriceItem* Item(int32_t id);
    const PriceItem* Item(int32_t id) const;
    const Promotion* FindPromotionRecord(int32_t id) const;
    bool AnyActive(const std::vector<int32_t>& promotionIds) const;
    bool IsAllItemsIndexed(int32_t promotionId) const;

    std::vector<Promotion> promotions;
    std::vector<PriceItem> items;
    std::multimap<int32_t, int32_t> itemToPromotion;
    std::multimap<int32_t, int32_t> promotionToItem;
    // The indexed promotions of every item ("ALL"), kept apart from the links of single items:
    // hundreds of them over thousands of items would otherwise multiply into millions of links.
    std::vector<int32_t> allItemsPromotions;
    std::unique_ptr<PriceDataDownloader> downloader;
    StepTimer saleTimer;
    std::unique_ptr<PriceRule> rule;
    bool fromServer = false;
};

} // namespace game::common::online::services
