#pragma once
// The 28 consumable products: their content ids at the store, their kinds, the amounts the
// store's item list gives them, the names that tracking events report and the titles the store
// screens show before the store has answered.
#include <array>
#include <cstdint>
#include <string>

struct IAPProduct {
    enum Kind : int32_t {
        Cash = 0,
        Coins = 1,
        Health = 2,
        Experience = 3,
        FirstPack = 4, // kinds 4..9 are one item pack each
        LastPack = 9,
    };

    const char* contentId;
    int32_t kind;
    int32_t amount = 0; // 0 until the store's item list gives it
    int32_t reserved = 0;
};

struct IAPProductName {
    const char* name;
    int32_t kind;
    int32_t reserved[2] = {0, 0};
};

constexpr int32_t IAPProductCount = 28;

// Process-wide; the amounts change as item lists are applied (on the game thread).
std::array<IAPProduct, IAPProductCount>& IAPProducts();
const std::array<IAPProductName, IAPProductCount>& IAPProductNames();
// The row of a content id (same bytes), or -1.
int32_t FindIAPProductRow(const std::string& contentId);
// The title text ids: a counter per kind on a base for kinds 0..3, 569 + 2 * (kind - 4) for
// packs.
int32_t IAPProductTitleText(int32_t row);
bool IsPackKind(int32_t kind);
