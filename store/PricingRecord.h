#pragma once
// What price items and promotions share: an id, Unset until given, that orders and finds them.
#include <cstdint>

struct PricingRecord {
    static constexpr int32_t Unset = -1;

    int32_t id = Unset;

    void SetId(int32_t value) { id = value; }
};

// The order in which records are sorted and searched.
inline bool IdBefore(const PricingRecord& a, const PricingRecord& b) {
    return a.id < b.id;
}
