#pragma once
// The price of one shop item: the reply's base and former prices, and what the active
// promotions make of them.
#include "store/PricingRecord.h"

#include <cstdint>

struct PriceItem : PricingRecord {
    static constexpr int32_t Coins = 0;
    static constexpr int32_t Cash = 1;
    static constexpr int32_t UnknownType = -1;

    int32_t priceType = Coins;
    // The price after promotions; set by the pricing database.
    int32_t currentPrice = 0;
    int32_t priceValue = 0;
    int32_t previousPriceValue = 0;
    // The fraction taken off by the promotions.
    float discount = 0.0f;

    // What the service sent; the computed price and discount do not take part.
    friend bool operator==(const PriceItem& a, const PriceItem& b) {
        return a.id == b.id && a.priceType == b.priceType && a.priceValue == b.priceValue &&
               a.previousPriceValue == b.previousPriceValue;
    }
};
