#include "online/offerwall/TapjoyOnlineMgr.h"

#include "platform/AndroidLog.h"

LazyInstance<TapjoyOnlineMgr> TapjoyOnlineMgr::instance;
TapjoyOnlineMgr::AwardHandler TapjoyOnlineMgr::awardHandler = nullptr;

void TapjoyOnlineMgr::SetAwardHandler(AwardHandler handler) {
    awardHandler = handler;
}

void TapjoyOnlineMgr::CreditAward(int32_t amount) {
    if (amount > 0 && awardHandler) awardHandler(amount);
}

void TapjoyOnlineMgr::Update() {
    if (!checkRequested) return;
    // The server exchange comes with the offer-wall connection.
    checkRequested = false;
    ++checkCount;
}

void UpdateTapjoy() {
    if (TapjoyOnlineMgr* client = TapjoyOnlineMgr::PeekInstance()) client->Update();
}

void TapjoyOnlineFacade::AlertAward(int amount) {
    __android_log_print(ANDROID_LOG_DEBUG, "TAPJOY", "TapjoyOnlineFacade::AlertAward %d", amount);
    TapjoyOnlineMgr::CreditAward(amount);
}
