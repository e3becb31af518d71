/*
 * Data enters through ApplyPriceData, which merges a reply into the two lists, rebuilds the links
 * between running promotions and items, reprices, saves the cache and dispatches one event.
 * Between replies, Update drives a timer whose pass flips the active flag of promotions, reprices
 * the items they touch and then drops the ended ones. Look-ups are binary searches, so both lists
 * must stay sorted by id after each change. The link maps are derived from the lists and hold
 * active promotions and known items, so a price is right only when it is computed after the links
 * are up to date.
 */
#include "store/DynamicPricingDB.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "store/pricing/CompoundRebateRule.h"
#include "store/pricing/PriceDataDownloader.h"
#include "store/pricing/PricingData.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace game::common::online::services {

namespace {

// The record of the id in an id-sorted range, or last.
template <class Iterator>
Iterator FindSorted(Iterator first, Iterator last, int32_t id) {
    // lower_bound stops at the first id that is not below the key, which may be a different one:
    // looking for 7 in 3, 5, 9 stops at 9, so the id is compared before the record counts as
    // found.
    auto found = std::lower_bound(first, last, id,
                                  [](const auto& record, int32_t key) { return record.id < key; });
    return found != last && found->id == id ? found : last;
}

// Records also deduces to a const list, so one template serves the const and the mutable look-ups;
// a missing id gives the list's end.
template <class Records>
auto FindById(Records& records, int32_t id) {
    return FindSorted(records.begin(), records.end(), id);
}

// The pointer leads into the vector itself, so it holds only until the list is next merged, sorted
// or erased from.
template <class Record>
const Record* FindConst(const std::vector<Record>& records, int32_t id) {
    auto found = FindById(records, id);
    return found == records.end() ? nullptr : &*found;
}

// Both lists merge the same way: the stored records missing from the sorted reply go (code 2),
// different ones are replaced (0), new ones are appended (1), and the list is sorted again. Every
// look-up is a binary search or a hash, so a reply of thousands of records merges in linear time.
template <class Record>
void Merge(std::vector<Record>& stored, const std::vector<Record>& incoming,
           std::vector<PriceChange>& changes) {
    // With 1, 2, 4 stored and a reply of 2 (different), 3 and 4 (equal), the changes are 1
    // removed, 2 changed and 3 added, and record 4 is reported nowhere.
    std::unordered_set<int32_t> incomingIds;
    incomingIds.reserve(incoming.size());
    for (const Record& record : incoming) incomingIds.insert(record.id);
    auto kept = [&](const Record& record) { return incomingIds.count(record.id) != 0; };
    // The removals are noted before erase_if runs, because afterwards the dropped ids can no
    // longer be read from the list.
    for (const Record& record : stored)
        if (!kept(record)) changes.push_back({record.id, PriceChange::Removed});
    std::erase_if(stored, [&](const Record& record) { return !kept(record); });
    const size_t sortedCount = stored.size();
    // Appended records are not sorted yet: they are found by id through this index.
    std::unordered_map<int32_t, size_t> appended;
    for (const Record& record : incoming) {
        // Taken anew in each round, since push_back may move the vector's storage and leave older
        // iterators dangling. Only the first sortedCount records are in id order, so the binary
        // search must end there.
        auto sortedEnd = stored.begin() + static_cast<std::ptrdiff_t>(sortedCount);
        Record* found = nullptr;
        if (auto it = FindSorted(stored.begin(), sortedEnd, record.id); it != sortedEnd)
            found = &*it;
        else if (auto it = appended.find(record.id); it != appended.end())
            found = &stored[it->second];
        // An id that is new and comes twice in the reply is appended once; the second record is
        // found through the index and, if it differs, replaces the first and adds a Changed entry
        // after the Added one.
        if (!found) {
            appended.emplace(record.id, stored.size());
            stored.push_back(record);
            changes.push_back({record.id, PriceChange::Added});
        } else if (!(*found == record)) {
            *found = record;
            changes.push_back({record.id, PriceChange::Changed});
        }
    }
    std::sort(stored.begin(), stored.end(), IdBefore);
}

// Without an application the step is 0 ms, so the timers stand still.
uint32_t StepTimeMs() {
    const Application* application = System::GetApplication();
    return application ? application->GetStepTime().ms : 0;
}

} // namespace

DynamicPricingDB::DynamicPricingDB()
    : downloader(std::make_unique<PriceDataDownloader>()),
      rule(std::make_unique<CompoundRebateRule>()) {
    // The rule has to exist before the cache is loaded, because applying a reply reprices every
    // item through it.
    LoadPricingCache();
    saleTimer = StepTimer([this] { OnSaleTimer(); });
}

DynamicPricingDB::~DynamicPricingDB() {
    downloader.reset();
    rule.reset();
    // The timer's callback captured this object, so it must not fire once the object is gone.
    saleTimer.Release();
}

void DynamicPricingDB::Update() {
    const uint32_t stepMs = StepTimeMs();
    downloader->Update(stepMs);
    saleTimer.Advance(stepMs);
}

void DynamicPricingDB::ApplyPriceData(const PricingData& reply) {
    // Set before the early return below, so the origin follows the latest reply even when that
    // reply changes nothing.
    fromServer = reply.IsFromServer();
    auto event = std::make_shared<Event>();
    MergePromotions(reply.GetPromotions(), event->promotionChanges);
    MergeItems(reply.GetItems(), event->itemChanges);
    // A reply equal to what is held ends here: no rebuild, no repricing, no cache write and no
    // event.
    if (event->Empty()) return;
    // The links as they were name the items of a withdrawn or replaced sale, which the
    // rebuilt links no longer hold; the rebuilt ones name those of a new or changed sale.
    std::vector<int32_t> linked;
    // If sale 5 moves from items 1, 2 to items 2, 3, the old links give 1, 2 and the new ones 2,
    // 3; the union 1, 2, 3 covers item 1, whose price goes back, as well as item 3, whose price
    // drops.
    const std::vector<int32_t> changedPromotions = IdsOf(event->promotionChanges);
    if (!changedPromotions.empty()) CollectPromotionItemIds(changedPromotions, linked);
    // Needed even when only items changed: links are made just for items in the list, so a newly
    // added item gets its link to an unchanged promotion here.
    RebuildPromotionIndex();
    if (!changedPromotions.empty()) {
        std::vector<int32_t> nowLinked;
        CollectPromotionItemIds(changedPromotions, nowLinked);
        linked.insert(linked.end(), nowLinked.begin(), nowLinked.end());
        // unique drops only neighbouring repeats, hence the sort first.
        std::sort(linked.begin(), linked.end());
        linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
        // The listeners hear of every item whose sales changed, and still of the items the
        // reply itself dropped, added or replaced.
        for (int32_t id : linked)
            if (std::none_of(event->itemChanges.begin(), event->itemChanges.end(),
                             [id](const PriceChange& change) { return change.id == id; }))
                event->itemChanges.push_back({id, PriceChange::Changed});
    }
    // Runs after the rebuild because each price is worked out from the links. The dispatch comes
    // last, so that listeners who query the database on the event read the new lists and prices.
    RecomputeAllPrices();
    SavePricingCache(reply);
    Dispatch(event);
}

void DynamicPricingDB::SetPriceCalculator(std::unique_ptr<PriceRule> newRule) {
    // A null rule is ignored, which keeps the current one in place; repricing calls the rule
    // without checking it.
    if (!newRule) return;
    rule = std::move(newRule);
    auto event = std::make_shared<Event>();
    RepriceAll(event->itemChanges);
    Dispatch(event);
}

// A listener that registers after the data came in, for instance from the cache, would have missed
// the event, so the present contents are sent as if all of them had just been added.
void DynamicPricingDB::OnListenerAdded(int32_t typeId, const EventListenerPtr&) {
    if (typeId != PricesAvailable) return;
    auto event = std::make_shared<Event>();
    for (const PriceItem& item : items) event->itemChanges.push_back({item.id, PriceChange::Added});
    for (const Promotion& promotion : promotions)
        event->promotionChanges.push_back({promotion.id, PriceChange::Added});
    if (!event->Empty()) Dispatch(event);
}

void DynamicPricingDB::OnSaleTimer() {
    auto event = std::make_shared<Event>();
    const PricingDateTime now = PricingDateTime::Now();
    for (Promotion& promotion : promotions) {
        // The end is tested first, so a promotion whose whole period has passed is never started.
        // Both bounds belong to the sale: one from 10:00 to 12:00 starts at exactly 10:00, still
        // runs at exactly 12:00 and ends on the first pass after that.
        if (now > promotion.expiration) {
            // Clearing the flag is enough to keep the sale out of the new prices, while its links
            // stay in place so that the items to reprice can still be found.
            promotion.active = false;
            event->promotionChanges.push_back({promotion.id, PriceChange::Removed});
        } else if (!promotion.active && now >= promotion.start) {
            // The flag must be set before indexing, which skips inactive promotions. For the same
            // reason the promotion has no links yet, so none are entered twice.
            promotion.active = true;
            IndexPromotion(promotion);
            event->promotionChanges.push_back({promotion.id, PriceChange::Changed});
        } else if (promotion.active && now < promotion.start) {
            // The clock was set back; the next reply brings the sale back.
            promotion.active = false;
            event->promotionChanges.push_back({promotion.id, PriceChange::Removed});
        }
    }
    if (event->promotionChanges.empty()) return;
    // Started and ended promotions are gathered together, so an item that leaves one sale and
    // joins another in the same pass is repriced once.
    std::vector<int32_t> linked;
    CollectPromotionItemIds(IdsOf(event->promotionChanges), linked);
    RepriceItems(linked, event->itemChanges);
    Dispatch(event);
    // Removal waits until here because erasing inside the first loop would break its iteration,
    // and unlinking before the collection would lose the items whose prices must go back.
    for (const PriceChange& change : event->promotionChanges)
        if (change.code == PriceChange::Removed) RemovePromotion(change.id);
}

void DynamicPricingDB::MergePromotions(const std::vector<Promotion>& incoming,
                                       std::vector<PriceChange>& out) {
    Merge(promotions, incoming, out);
}

void DynamicPricingDB::MergeItems(const std::vector<PriceItem>& incoming,
                                  std::vector<PriceChange>& out) {
    Merge(items, incoming, out);
}

void DynamicPricingDB::IndexPromotion(const Promotion& promotion) {
    if (!promotion.active) return;
    auto link = [&](int32_t itemId) {
        itemToPromotion.emplace(itemId, promotion.id);
        promotionToItem.emplace(promotion.id, itemId);
    };
    // Such a promotion gets one entry in the list instead of a link per item; the search keeps it
    // from being entered twice.
    if (promotion.kind == Promotion::KindAllItems) {
        if (std::find(allItemsPromotions.begin(), allItemsPromotions.end(), promotion.id) ==
            allItemsPromotions.end())
            allItemsPromotions.push_back(promotion.id);
        return;
    }
    // Ids the item list doesn't hold are skipped, so the maps name only items that existed when
    // the links were made.
    for (int32_t itemId : promotion.itemIds)
        if (Item(itemId)) link(itemId);
}

void DynamicPricingDB::UnindexPromotion(const Promotion& promotion) {
    // Other promotions may be linked to the same item, so only matching links go: with item 3
    // linked to 5 and 6, unlinking 5 leaves the link to 6. Erasing from a multimap returns the
    // next link and leaves the range's end valid.
    auto unlink = [&](auto first, auto last) {
        for (auto it = first; it != last;)
            it = it->second == promotion.id ? itemToPromotion.erase(it) : std::next(it);
    };
    if (promotion.kind == Promotion::KindAllItems) {
        std::erase(allItemsPromotions, promotion.id);
    } else {
        for (int32_t itemId : promotion.itemIds) {
            auto [first, last] = itemToPromotion.equal_range(itemId);
            unlink(first, last);
        }
    }
    promotionToItem.erase(promotion.id);
}

// The maps accept repeated pairs, so they are emptied before the links are entered again.
void DynamicPricingDB::RebuildPromotionIndex() {
    itemToPromotion.clear();
    promotionToItem.clear();
    allItemsPromotions.clear();
    for (const Promotion& promotion : promotions) IndexPromotion(promotion);
}

bool DynamicPricingDB::RemovePromotion(int32_t id) {
    auto found = FindById(promotions, id);
    if (found == promotions.end()) return false;
    // Has to come before the erase, because it reads the kind and item ids from the record that is
    // about to go.
    UnindexPromotion(*found);
    promotions.erase(found);
    return true;
}

// Whether a price moved is ignored here; the caller has already built its list of changes.
void DynamicPricingDB::RecomputeAllPrices() {
    for (PriceItem& item : items) RepriceItem(item);
}

bool DynamicPricingDB::RepriceItem(PriceItem& item) {
    const int32_t before = item.currentPrice;
    // Pricing starts from the base price each time, so discounts don't pile up over repeated
    // passes. If the base is 100, an ended sale had made it 80 and the rule leaves an item without
    // promotions alone, the price returns to 100 and the result is true.
    item.currentPrice = item.priceValue;
    item.discount = 0.0f;
    std::vector<Promotion> running;
    GetActivePromotionsForItem(item.id, running);
    rule->Apply(item, running);
    return item.currentPrice != before;
}

void DynamicPricingDB::RepriceItems(const std::vector<int32_t>& ids,
                                    std::vector<PriceChange>& out) {
    // Unknown ids are passed over, and the changes are appended to what the list already holds.
    for (int32_t id : ids)
        if (PriceItem* item = Item(id); item && RepriceItem(*item))
            out.push_back({id, PriceChange::Changed});
}

void DynamicPricingDB::RepriceAll(std::vector<PriceChange>& out) {
    out.clear();
    for (PriceItem& item : items)
        if (RepriceItem(item)) out.push_back({item.id, PriceChange::Changed});
}

std::vector<int32_t> DynamicPricingDB::IdsOf(const std::vector<PriceChange>& changes) {
    std::vector<int32_t> ids;
    ids.reserve(changes.size());
    for (const PriceChange& change : changes) ids.push_back(change.id);
    return ids;
}

PriceItem* DynamicPricingDB::Item(int32_t id) {
    auto found = FindById(items, id);
    return found == items.end() ? nullptr : &*found;
}

const PriceItem* DynamicPricingDB::Item(int32_t id) const {
    return FindConst(items, id);
}

const Promotion* DynamicPricingDB::FindPromotionRecord(int32_t id) const {
    return FindConst(promotions, id);
}

bool DynamicPricingDB::FindItem(int32_t id, PriceItem& out) const {
    const PriceItem* item = Item(id);
    if (!item) return false;
    out = *item;
    return true;
}

bool DynamicPricingDB::FindPromotion(int32_t id, Promotion& out) const {
    const Promotion* promotion = FindPromotionRecord(id);
    if (!promotion) return false;
    out = *promotion;
    return true;
}

bool DynamicPricingDB::GetItemPrices(const std::vector<int32_t>& ids,
                                     std::vector<PriceItem>& out) const {
    // Found items are appended in the order of the ids, repeats included. If only item 1 exists,
    // asking for 1 and 9 appends one record and returns false.
    out.reserve(out.size() + ids.size());
    bool all = true;
    for (int32_t id : ids) {
        if (const PriceItem* item = Item(id))
            out.push_back(*item);
        else
            all = false;
    }
    return all;
}

bool DynamicPricingDB::GetAllItems(std::vector<PriceItem>& out) const {
    // The output is replaced even when there is nothing to give, in which case the result is
    // false.
    out = items;
    return !out.empty();
}

bool DynamicPricingDB::GetAllPromotions(std::vector<Promotion>& out) const {
    out = promotions;
    return !out.empty();
}

bool DynamicPricingDB::GetActivePromotionsForItem(int32_t itemId,
                                                  std::vector<Promotion>& out) const {
    if (!Item(itemId)) return false;
    // The two sources are joined and then sorted by promotion id: an all-items promotion 4 and
    // links to 2 and 7 reach the rule as 2, 4, 7.
    std::vector<int32_t> linked = allItemsPromotions;
    auto [first, last] = itemToPromotion.equal_range(itemId);
    for (auto it = first; it != last; ++it) linked.push_back(it->second);
    // In promotion order, as the index is built.
    std::stable_sort(linked.begin(), linked.end());
    // The index alone isn't proof of a running sale: during the timer's pass an ended promotion is
    // still linked but already inactive.
    for (int32_t id : linked)
        if (const Promotion* promotion = FindPromotionRecord(id); promotion && promotion->active)
            out.push_back(*promotion);
    return true;
}

bool DynamicPricingDB::AnyActive(const std::vector<int32_t>& promotionIds) const {
    return std::any_of(promotionIds.begin(), promotionIds.end(), [this](int32_t id) {
        const Promotion* promotion = FindPromotionRecord(id);
        return promotion && promotion->active;
    });
}

void DynamicPricingDB::GetItemsOnSale(std::vector<PriceItem>& out) const {
    // One running all-items promotion puts every item on sale, so the links needn't be looked at.
    if (AnyActive(allItemsPromotions)) {
        out.insert(out.end(), items.begin(), items.end());
        return;
    }
    for (const PriceItem& item : items) {
        auto [first, last] = itemToPromotion.equal_range(item.id);
        if (std::any_of(first, last, [this](const auto& link) {
                const Promotion* promotion = FindPromotionRecord(link.second);
                return promotion && promotion->active;
            }))
            out.push_back(item);
    }
}

bool DynamicPricingDB::GetPromotionItemIds(int32_t promotionId, std::vector<int32_t>& out) const {
    // An unknown promotion leaves the output untouched. A known one that isn't running has no
    // links, so it gives true with an empty list.
    if (!FindPromotionRecord(promotionId)) return false;
    out.clear();
    if (IsAllItemsIndexed(promotionId)) {
        for (const PriceItem& item : items) out.push_back(item.id);
        return true;
    }
    auto [first, last] = promotionToItem.equal_range(promotionId);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return true;
}

bool DynamicPricingDB::GetPromotionItems(int32_t promotionId, std::vector<PriceItem>& out) const {
    std::vector<int32_t> ids;
    if (!GetPromotionItemIds(promotionId, ids)) return false;
    out.clear();
    for (int32_t id : ids)
        if (const PriceItem* item = Item(id)) out.push_back(*item);
    return true;
}

void DynamicPricingDB::CollectPromotionItemIds(const std::vector<int32_t>& promotionIds,
                                               std::vector<int32_t>& out) const {
    // One all-items promotion among the ids already covers the whole item list, so the links of
    // the others are not read.
    if (std::any_of(promotionIds.begin(), promotionIds.end(),
                    [this](int32_t id) { return IsAllItemsIndexed(id); })) {
        out.clear();
        for (const PriceItem& item : items) out.push_back(item.id);
        return;
    }
    // The set drops repeats and sorts: links 2, 3 of one promotion and 1, 3 of another give 1, 2,
    // 3.
    std::set<int32_t> linked;
    for (int32_t promotionId : promotionIds) {
        auto [first, last] = promotionToItem.equal_range(promotionId);
        for (auto it = first; it != last; ++it) linked.insert(it->second);
    }
    out.assign(linked.begin(), linked.end());
}

bool DynamicPricingDB::IsAllItemsIndexed(int32_t promotionId) const {
    return std::find(allItemsPromotions.begin(), allItemsPromotions.end(), promotionId) !=
           allItemsPromotions.end();
}

void DynamicPricingDB::GetItemsOfPromotions(const std::vector<int32_t>& promotionIds,
                                            std::vector<PriceItem>& out) const {
    std::vector<int32_t> ids;
    CollectPromotionItemIds(promotionIds, ids);
    out.clear();
    for (int32_t id : ids)
        if (const PriceItem* item = Item(id)) out.push_back(*item);
}

} // namespace game::common::online::services
