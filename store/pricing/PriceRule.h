#pragma once
// Turns an item's base price and the promotions that apply to it into its current price and
// discount.
#include "store/PriceItem.h"
#include "store/Promotion.h"

#include <vector>

class PriceRule {
public:
    virtual ~PriceRule() = default;
    virtual void Apply(PriceItem& item, const std::vector<Promotion>& promotions) const = 0;
};
