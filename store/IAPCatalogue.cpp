#include "store/IAPCatalogue.h"

#include "platform/Clock.h"

void IAPCatalogue::RefreshPrices() {
    entriesFilled = true;
    int64_t now = ReadWallClock().seconds;
    if (requested && now - lastRequestSeconds < RefreshIntervalSeconds) return;
    requested = true;
    lastRequestSeconds = now;
    ++itemListRequests;
}
