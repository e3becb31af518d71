/*
 * Packs an item's prices and ids into one tracking event and sends it.
 */
#include "app/game/TrackItemEvent.h"

#include "game/quests/ItemDef.h"
#include "online/tracking/TrackingEvent.h"

#include <string>

namespace {

constexpr int32_t ItemEventType = 2693;

// A decimal text, "-" for 0.
std::string PriceText(int32_t price) {
    return price != 0 ? std::to_string(price) : "-";
}

} // namespace

void TrackItemEvent(tralo::TrackingManager& manager, const ItemDef& item, int32_t code) {
    TrackingEventBuilder event(manager, ItemEventType);
    event.AddInt(item.trackingId);
    event.AddInt(code);
    // An item that is not a health item passes 0 and so sends "-"; the field is still there, and
    // the later ones keep their positions.
    event.AddText(PriceText(item.IsHealthConsumable() ? item.amount : 0));
    event.AddText(PriceText(item.coinPrice));
    event.AddText(PriceText(item.cashPrice));
    event.AddInt(item.categoryText);
    event.Send();
}
