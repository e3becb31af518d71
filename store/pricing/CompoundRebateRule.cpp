/*
 * Multiplies the rebates into one remaining factor, then derives both discount and current price
 * from it.
 */
#include "store/pricing/CompoundRebateRule.h"

#include <cstdint>

namespace {

constexpr double WholePercent = 100.0;
constexpr double PerPercent = 0.01;
constexpr int32_t Cents = 100;

} // namespace

void CompoundRebateRule::Apply(PriceItem& item, const std::vector<Promotion>& promotions) const {
    double factor = 1.0;
    for (const Promotion& promotion : promotions)
        factor *= (WholePercent - promotion.rebate) * PerPercent;
    item.discount = promotions.empty() ? 0.0f : static_cast<float>(1.0 - factor);
    if (!promotions.empty() && factor <= 0.0) {
        item.discount = 1.0f;
        // A base price of zero or less is passed through, not raised to the least price.
        item.currentPrice = item.priceValue > 0 ? LeastPrice : item.priceValue;
        return;
    }
    // A price of 99 at factor 0.72 gives about 7128, which the division cuts to 71.
    const double scaled = item.priceValue * WholePercent * factor;
    int32_t price = static_cast<int32_t>(static_cast<int64_t>(scaled) / Cents);
    if (item.priceValue > 0 && price < LeastPrice) price = LeastPrice;
    item.currentPrice = price;
}
