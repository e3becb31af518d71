#pragma once
// One entry of a pricing change list: which record, and what happened to it.
#include <cstdint>

struct PriceChange {
    // Replaced by a different record, a promotion started, or a current price moved.
    static constexpr int32_t Changed = 0;
    // New, and every entry of a snapshot for a new listener.
    static constexpr int32_t Added = 1;
    // Left the reply, or a promotion ended.
    static constexpr int32_t Removed = 2;

    int32_t id;
    int32_t code;

    friend bool operator==(const PriceChange&, const PriceChange&) = default;
};
