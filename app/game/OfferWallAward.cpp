/*
 * Keeps one running total between the report of an award and the moment it can be paid. Reports
 * add to the total and raise a flag; applying takes the total, clears both and then credits,
 * saves, tracks and announces it.
 */
#include "app/game/OfferWallAward.h"

#include "app/game/Game.h"
#include "engine/core/TextTable.h"
#include "game/quests/Inventory.h"
#include "gui/menus/Popup.h"
#include "online/tracking/TrackingEvent.h"

#include <cstdio>
#include <limits>

namespace {

int32_t pendingAward = 0;
bool pendingFlag = false;

constexpr int32_t AwardTextId = 5238;
constexpr int32_t AwardEventType = 24928;

} // namespace

void OnOfferWallAward(int32_t amount) {
    if (!Game::GetInstance() || amount <= 0) return;
    // Summed in 64 bits so the addition cannot overflow: 2147483000 plus 1000 is stored as
    // 2147483647.
    int64_t sum = static_cast<int64_t>(pendingAward) + amount;
    pendingAward = sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                             : static_cast<int32_t>(sum);
    pendingFlag = true;
}

bool ApplyOfferWallAward(Game* game) {
    Inventory* inventory = Inventory::GetInstance();
    Popup* popup = Popup::GetInstance();
    if (!game || !inventory || !popup || !pendingFlag) return false;
    int32_t amount = pendingAward;
    // Cleared after the amount is copied but before it is credited, so an award reported during
    // the calls below would start a new total instead of being wiped.
    ClearOfferWallAward();
    inventory->AddMoney(amount, Inventory::Cash);
    game->SaveCommon();
    const char* text =
        TextTable::GetInstance() ? TextTable::GetInstance()->GetText(AwardTextId) : nullptr;
    char message[512];
    snprintf(message, sizeof(message), "%d %s", amount, text ? text : "");
    SendSimpleTrackingEvent(AwardEventType, amount);
    popup->ShowMessage(message);
    return true;
}

bool IsOfferWallAwardPending() {
    return pendingFlag;
}

int32_t GetPendingOfferWallAward() {
    return pendingAward;
}

void ClearOfferWallAward() {
    pendingAward = 0;
    pendingFlag = false;
}
