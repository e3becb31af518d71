#include "app/game/TrackItemEvent.h"

#include "app/game/TrackingEvent.h"
#include "game/quests/ItemDef.h"

#include <string>

namespace {

std::string PriceText(int32_t price) {
    return price > 0 ? std::to_string(price) : "-";
}

} // namespace

void TrackItemEvent(tralo::TrackingManager& manager, const ItemDef& item, int32_t code) {
    TrackingEventBuilder event(manager, code);
    event.AddText(std::to_string(item.trackingId));
    event.AddText(PriceText(item.coinPrice));
    event.AddText(PriceText(item.cashPrice));
    event.Send();
}
