#pragma once
// The tracking event that describes an item: its tracking id, coin price and cash price as
// texts ("-" for a price the item does not have), under the event code's names.
#include <cstdint>

class ItemDef;
namespace tralo {
class TrackingManager;
}

void TrackItemEvent(tralo::TrackingManager& manager, const ItemDef& item, int32_t code);
