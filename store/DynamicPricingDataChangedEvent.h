#pragma once
// Sent by the pricing database to its listeners: which items and promotions were added,
// changed or removed.
#include "engine/core/GameEvent.h"
#include "store/PriceChange.h"

#include <vector>

namespace game::common::online::services {

class DynamicPricingDataChangedEvent : public game::common::GameEvent<0> {
public:
    std::vector<PriceChange> itemChanges;
    std::vector<PriceChange> promotionChanges;

    bool Empty() const { return itemChanges.empty() && promotionChanges.empty(); }
};

} // namespace game::common::online::services
