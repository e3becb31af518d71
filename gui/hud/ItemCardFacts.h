#pragma once
// What a shop card reads of the inventory entry it stands for and of the player; the game
// installs one. Every lookup is range-checked: an index outside the inventory's entries has no
// item (count 0, no free period, no discount).
#include <cstdint>

class ItemCardFacts {
public:
    virtual ~ItemCardFacts() = default;
    virtual int32_t GetOwnedCount(int32_t entry) const = 0;
    virtual bool HasFreePeriod(int32_t entry) const = 0;
    virtual float GetDiscount(int32_t entry) const = 0;
    // True when the entry's item is free now (or there is no such entry); otherwise false with
    // the time left until it is.
    virtual bool GetFreeTimeLeft(int32_t entry, int32_t& hours, int32_t& minutes,
                                 int32_t& seconds) = 0;
    virtual int32_t GetPlayerLevel() const = 0;
};
