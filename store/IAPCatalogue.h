#pragma once
// The game's side of the in-app store: the entries the store screens show for the 28 products
// (title, price text, bonus), the refresh of prices from the store's item list, the start of a
// purchase and the delivery of its result. Everything runs on the game thread: what the host's
// billing threads report waits in the store's hand-over queue until the per-step poll.
#include "engine/core/InstanceHolder.h"
#include "store/IAPProductTable.h"
#include "store/StoreHandOver.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class InAppPurchaseMgr;
class ItemDef;

class IAPCatalogueEntry {
public:
    virtual ~IAPCatalogueEntry() = default;

    std::string title;
    std::string label;
    float price = 0.0f;
    std::string contentId;
    float bonusPercent = 0.0f; // the store menu shows a bonus badge above 0
    std::string priceFormat;   // one "%s", the store item's currencyFormat
};

enum class DeliveryOutcome {
    Delivered,
    UnknownProduct,
    PackMissing, // the pack's item is not among the inventory's definitions
    NoWorld,     // no world, player or inventory to deliver into yet
};

class IAPCatalogue : public InstanceHolder<IAPCatalogue> {
public:
    static constexpr int32_t EntryCount = IAPProductCount;
    static constexpr int64_t RefreshIntervalSeconds = 3600;
    static constexpr int32_t StartEventType = 19466;
    static constexpr int32_t DeliveryEventType = 2692;
    static constexpr int32_t OfflineText = 678;
    static constexpr int32_t DeliveredText = 763;
    static constexpr int32_t FailedText = 2146;
    static constexpr const char* PlaceholderLabel = "Placeholder";
    static constexpr int32_t NoPurchaseSource = -1;

    // An empty folder means the application's save folder (for the purchase manager's saves).
    explicit IAPCatalogue(const std::string& saveFolder = {});
    ~IAPCatalogue();

    // Fills the entries once, then asks for the item list: every time while no list is held,
    // at most once an hour once one is. Always true.
    bool RefreshPrices();
    // The item-list callback: the next poll applies the manager's list.
    void OnItemListArrived() { listArrived = true; }
    // The per-step poll: hands queued item lists to the manager, applies an arrived list and
    // delivers queued purchase results.
    void OnItemListReceived();
    // Copies the manager's list into the product amounts and the entries when one arrived.
    void ApplyArrivedList();
    void BuyProduct(int32_t row, int32_t source);
    // The price followed by one blank, put in place of the format's "%s"; the rest of the
    // format is copied literally.
    static std::string FormatPrice(float price, const std::string& format);

    // The item packs, which the inventory defines: the game's side defines these
    // (app/game/IAPCataloguePacks.cpp); the store itself never calls them.
    ItemDef* FindPackItem(int32_t kind) const;
    bool IsPackAvailable(int32_t kind) const;
    bool GivePackContents(int32_t kind, int32_t& coins, int32_t& cash) const;
    DeliveryOutcome OnPurchaseSucceeded(const std::string& productId, int32_t flag);
    void OnPurchaseFailed(const std::string& productId);

    const IAPCatalogueEntry& GetEntry(int32_t row) const { return entries[row]; }
    // The bonus badge of a row's product; a row outside the table is ignored.
    void SetBonusPercent(int32_t row, float percent) {
        if (row >= 0 && row < EntryCount) entries[row].bonusPercent = percent;
    }
    InAppPurchaseMgr* GetManager() const { return manager.get(); }
    bool AreEntriesFilled() const { return filled; }
    bool IsListApplied() const { return listApplied; }

    static int32_t GetLastPurchaseSource() { return lastPurchaseSource; }
    static void SetLastPurchaseSource(int32_t source) { lastPurchaseSource = source; }

private:
    void CopyEntry(int32_t row, const IAPCatalogueEntry& from);
    void ResetBonusPercents();
    void DeliverResults();
    // False when the result has to wait for a list holding the product, or for the world.
    bool HandleResult(const PurchaseResult& result);
    // Tells the store the purchase was delivered, through the purchase manager's backend.
    void ConfirmPurchase(const std::string& notification);

    bool filled = false;
    bool listArrived = false;
    bool listApplied = false; // the amounts are the store's
    int64_t lastRequest = 0;
    std::array<IAPCatalogueEntry, EntryCount> entries;
    std::unique_ptr<InAppPurchaseMgr> manager;
    std::set<std::string> deliveredNotifications; // in this run

    static inline int32_t lastPurchaseSource = NoPurchaseSource;
};
