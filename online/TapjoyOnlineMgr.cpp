/*
 * Turns a requested check into one counted pass of the update and passes positive award amounts on
 * to the game.
 */
#include "online/TapjoyOnlineMgr.h"

#include "app/game/OfferWallAward.h"
#include "platform/AndroidLog.h"

LazyInstance<TapjoyOnlineMgr> TapjoyOnlineMgr::instance;

void TapjoyOnlineMgr::Update() {
    if (!checkRequested) return;
    // The server exchange comes with the offer-wall connection.
    checkRequested = false;
    ++checkCount;
}

void UpdateTapjoy() {
    // Peeking keeps the update from creating a client nobody has asked for.
    if (TapjoyOnlineMgr* client = TapjoyOnlineMgr::PeekInstance()) client->Update();
}

void TapjoyOnlineFacade::AlertAward(int amount) {
    __android_log_print(ANDROID_LOG_DEBUG, "TAPJOY", "TapjoyOnlineFacade::AlertAward %d", amount);
    if (amount > 0) OnOfferWallAward(amount);
}
