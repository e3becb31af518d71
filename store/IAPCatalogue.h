#pragma once
// The catalogue of the 28 in-app products. Prices are filled once and then asked of the
// purchase manager at most once an hour.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class IAPCatalogue : public InstanceHolder<IAPCatalogue> {
public:
    static constexpr int32_t EntryCount = 28;
    static constexpr int64_t RefreshIntervalSeconds = 3600;

    void RefreshPrices();
    bool AreEntriesFilled() const { return entriesFilled; }
    int32_t GetItemListRequestCount() const { return itemListRequests; }

private:
    bool entriesFilled = false;
    bool requested = false;
    int64_t lastRequestSeconds = 0;
    int32_t itemListRequests = 0;
};
