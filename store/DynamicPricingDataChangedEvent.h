#pragma once
// Sent by the dynamic-pricing database when prices are available: the items whose data
// changed, each with its kind.
#include "app/game/GameEvent.h"

#include <cstdint>
#include <vector>

namespace game::common::online::services {

class DynamicPricingDataChangedEvent : public game::common::GameEvent<0> {
public:
    // Kinds of an item whose price the catalogue shows.
    static constexpr int32_t KindItem = 0;
    static constexpr int32_t KindBundle = 1;

    struct Item {
        int32_t itemId;
        int32_t kind;
    };

    explicit DynamicPricingDataChangedEvent(std::vector<Item> items) : items(std::move(items)) {}

    const std::vector<Item>& GetItems() const { return items; }

private:
    std::vector<Item> items;
};

} // namespace game::common::online::services
