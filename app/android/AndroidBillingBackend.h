#pragma once
// The store backend of this system: the item list is collected from the host page by page,
// one category after another ("star", then the nine of the category table); a purchase is a
// buy request to the host unless the host reported the product as restored. Pages and purchase
// results arrive on the host's threads and go to the store's hand-over queue; the game thread
// delivers them.
#include "store/BillingBackend.h"

#include <cstdint>
#include <string>
#include <vector>

class AndroidBillingBackend : public BillingBackend {
public:
    static constexpr int32_t StateConstructed = 1;
    static constexpr int32_t StateBuying = 5;

    void ResetState() override { state = StateConstructed; }
    int32_t GetState() const override { return state; }
    int32_t GetError() const override { return error; }
    void ClearStatus() override { state = error = 0; }
    void SetState(int32_t value) override { state = value; }
    void SetPurchaseCompletedHandler(PurchaseHandler handler) override;
    void SetPurchaseFailedHandler(PurchaseHandler handler) override;
    void RequestProductDetails(ConsumableList&, ListHandler, ErrorHandler) override {}
    // Starts the walk once per run, when online and no walk is under way.
    void RequestItemList(ListHandler succeeded, ErrorHandler failed) override;
    void Buy(const char* productId) override;
    void ConfirmPurchase(const std::string& notification) override;
    bool IsAvailable() const override { return true; }
    int32_t GetRequestError() const override { return 0; }

private:
    PurchaseHandler completed;
    PurchaseHandler failed;
    int32_t state = StateConstructed;
    int32_t error = 0;
};

// The host's page of items is ready (a message of kind 4): read it into the walk's list and ask
// for the next category, or hand the list over after the last one.
void OnHostItemPage(int32_t count);
// A purchase result (a message of kind 2): queued for the game thread.
void OnHostPurchaseResult(const std::string& productId, int32_t code,
                          const std::string& notification);
// Confirms a delivered purchase to the host.
void ConfirmBillingPurchase(const std::string& notification);

// The restored products the host reported; a purchase of one completes without the host and
// uses it up. Duplicates are kept, a null id is ignored.
void AddRestoredTransaction(const char* productId);
void ClearRestoredTransactions();
std::vector<std::string> GetRestoredTransactions();

// The walk's process-wide state, for tests: the run's one walk may start again.
void ResetBillingWalk();
