#include "store/IAPCatalogue.h"

#include "platform/Clock.h"

IAPCatalogue* IAPCatalogue::instance = nullptr;

IAPCatalogue::IAPCatalogue() {
    instance = this;
}

IAPCatalogue::~IAPCatalogue() {
    if (instance == this) instance = nullptr;
}

void IAPCatalogue::RefreshPrices() {
    entriesFilled = true;
    int64_t now = ReadWallClock().seconds;
    if (requested && now - lastRequestSeconds < RefreshIntervalSeconds) return;
    requested = true;
    lastRequestSeconds = now;
    ++itemListRequests;
}
