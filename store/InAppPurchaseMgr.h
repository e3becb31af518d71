#pragma once
// The game's one access point to the platform store: the consumable products with the prices
// the store reported last, the item-list request, purchases, and the queue of purchases
// started. Both collections are saved; the list is read back at construction so that prices
// are known before the store answers. Runs on the game thread.
#include "engine/core/InstanceHolder.h"
#include "store/BillingBackend.h"
#include "store/ConsumableItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class InAppPurchaseMgr : public InstanceHolder<InAppPurchaseMgr> {
public:
    using Callback = std::function<void()>;
    using SucceededHandler = std::function<void(const std::string& productId, int32_t flag)>;
    using FailedHandler = std::function<void(const std::string& productId)>;
    // Makes the backend Init installs: the game installs the platform's; without one the manager
    // has no backend and its requests and purchases reach nothing.
    using BackendFactory = std::function<std::unique_ptr<BillingBackend>()>;

    // An empty folder means the application's save folder.
    explicit InAppPurchaseMgr(std::string saveFolder = {});
    virtual ~InAppPurchaseMgr();

    void Init();
    // Calls callback at once when a list is held, keeps it (empty clears it) for the next list,
    // and asks the backend.
    void RequestItemList(Callback callback);
    // Replaces the list as a whole, saves it, then calls the callback and the catalogue.
    void OnItemListReceived(ConsumableList& list);
    void Buy(const std::string& productId, SucceededHandler succeeded, FailedHandler failed);

    bool GetConsumable(const std::string& productId, ConsumableItem& out) const;
    ConsumableItem GetConsumable(const std::string& productId) const;
    bool HasConsumables() const { return !consumablesList.empty(); }
    std::vector<std::string> GetProductIds() const;
    void DumpConsumables() const;

    void SavePendingPurchases() const;
    void LoadPendingPurchases();
    void SaveConsumables() const;
    void LoadConsumables();

    bool IsInitialised() const { return initialised; }
    BillingBackend* GetBackend() const { return backend.get(); }
    const std::vector<uint8_t>& GetPendingQueue() const { return pendingInAppPurchasesQueue; }
    const ConsumableList& GetConsumables() const { return consumablesList; }

    static void SetBackendFactory(BackendFactory factory);

private:
    std::string SaveFolder() const;

    std::string saveFolder;
    bool initialised = false;
    std::unique_ptr<BillingBackend> backend;
    std::vector<uint8_t> pendingInAppPurchasesQueue;
    ConsumableList consumablesList;
    Callback itemListCallback;
    SucceededHandler purchaseSucceeded;
    FailedHandler purchaseFailed;
};
