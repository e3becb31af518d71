#pragma once
// The player's inventory: the coin and cash balances. Level-lifetime, reached through its
// instance pointer.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class Inventory : public InstanceHolder<Inventory> {
public:
    enum Currency : int32_t { Coins = 0, Cash = 1 };

    // Currency 1 adds to the cash, 0 to the coins; a balance saturates instead of wrapping.
    void AddMoney(int32_t amount, int32_t currency);
    int32_t GetCoins() const { return coins; }
    int32_t GetCash() const { return cash; }

    // Builds the pop-up that announces new items; once per level.
    void CreatePopup() { popupCreated = true; }
    bool HasPopup() const { return popupCreated; }
    // Per logic step while the level is playable: the pickups lying in the level. There are
    // none until the pickup objects exist.
    void UpdatePickups() {}

private:
    int32_t coins = 0;
    int32_t cash = 0;
    bool popupCreated = false;
};
