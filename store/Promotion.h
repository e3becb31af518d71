#pragma once
// A sale: a rebate in percent on every item or on listed items, from its start second through
// its expiration second.
#include "store/PricingDateTime.h"
#include "store/PricingRecord.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct Promotion : PricingRecord {
    static constexpr int32_t KindUnset = 0;
    static constexpr int32_t KindAllItems = 1;
    static constexpr int32_t KindListedItems = 2;

    int32_t kind = KindUnset;
    std::vector<int32_t> itemIds;
    int32_t rebate = 0;
    PricingDateTime expiration;
    PricingDateTime start;
    // Set while the sale runs and its items are linked.
    bool active = false;

    // "ALL" makes the sale cover every item; otherwise the text is a run of "[id]" tokens.
    void ParseItemsList(std::string_view text);
    // False when the sale is to be dropped (already over, or an empty or reversed window);
    // otherwise sets active when the window has begun at now.
    bool CheckWindow(const PricingDateTime& now);

    // What the service sent; the active flag does not take part.
    friend bool operator==(const Promotion& a, const Promotion& b) {
        return a.id == b.id && a.kind == b.kind && a.itemIds == b.itemIds && a.rebate == b.rebate &&
               a.expiration == b.expiration && a.start == b.start;
    }
};
