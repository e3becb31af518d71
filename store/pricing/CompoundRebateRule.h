#pragma once
// The default price rule: the remaining fractions of all rebates multiply (20 % and 10 % leave
// 0.72), the price is truncated to whole units and a positive price never drops below 1.
// Rebates of 100 % or more together give discount 1 and that least price.
#include "store/pricing/PriceRule.h"

class CompoundRebateRule : public PriceRule {
public:
    static constexpr int32_t LeastPrice = 1;

    void Apply(PriceItem& item, const std::vector<Promotion>& promotions) const override;
};
