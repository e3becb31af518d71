#pragma once
// One product as the store reported it, kept under its product id.
#include <cstdint>
#include <map>
#include <string>

struct ConsumableItem {
    std::string title;          // the store's item name
    std::string URL;            // the store's item description
    std::string currencyFormat; // "%s" followed by the store's currency text
    float basePrice = 0.0f;
    float appStorePrice = 0.0f;
    int32_t incCashAmount = 0; // the product's amount as the store reports it
};

// Product id -> item, ordered byte-wise (a prefix sorts first).
using ConsumableList = std::map<std::string, ConsumableItem>;
