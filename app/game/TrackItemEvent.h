#pragma once
// The item tracking event (type 2693) of the shop and the inventory screens: the item's
// tracking id and the context code, then as texts ("-" for 0) the amount of a health item, the
// coin price and the cash price, then the item's category text.
#include <cstdint>

class ItemDef;
namespace tralo {
class TrackingManager;
}

void TrackItemEvent(tralo::TrackingManager& manager, const ItemDef& item, int32_t code);
