#include "store/DynamicPricingDB.h"

namespace game::common::online::services {

void DynamicPricingDB::GetItemPrices(const std::vector<int32_t>& ids,
                                     std::vector<ItemPrice>& out) const {
    for (int32_t id : ids) {
        auto found = prices.find(id);
        if (found != prices.end()) out.push_back(found->second);
    }
}

bool DynamicPricingDB::GetPromotions(int32_t itemId, std::vector<int32_t>& out) const {
    auto found = promotions.find(itemId);
    if (found == promotions.end() || found->second.empty()) return false;
    out.insert(out.end(), found->second.begin(), found->second.end());
    return true;
}

} // namespace game::common::online::services
