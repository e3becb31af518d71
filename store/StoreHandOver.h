#pragma once
// The hand-over from the host's billing threads to the game thread: item lists and purchase
// results are queued under a lock as they arrive and taken by the catalogue's per-step poll,
// where lists are applied, saves written and purchases delivered.
#include "store/ConsumableItem.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct PurchaseResult {
    enum Code : int32_t { Succeeded = 0, Cancelled = 1, Failed = 2 };

    std::string productId;
    int32_t code = Succeeded;
    std::string notification; // what the host confirms; empty for a restored product
    bool restored = false;    // a product owned already: nothing to confirm
};

class StoreHandOver {
public:
    static StoreHandOver& Get();

    void PushItemList(ConsumableList list);
    void PushResult(PurchaseResult result);
    // Each takes what was queued, oldest first.
    std::vector<ConsumableList> TakeItemLists();
    std::vector<PurchaseResult> TakeResults();
    // Results put back ahead of those that arrived since they were taken.
    void PutBackResults(std::vector<PurchaseResult> results);
    void Clear();

private:
    std::mutex lock;
    std::vector<ConsumableList> lists;
    std::vector<PurchaseResult> results;
};
