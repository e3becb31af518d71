#include "online/offerwall/TapjoyOnlineMgr.h"

#include "online/offerwall/TapjoyItemsReply.h"
#include "platform/AndroidLog.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* LogTag = "TAPJOY";
constexpr int64_t MostAward = std::numeric_limits<int32_t>::max();
constexpr int32_t Reserved = 0;

struct Totals {
    int64_t xp = 0;
    int64_t cash = 0;
    int64_t credits = 0;
    int64_t medals = 0;
    int64_t stars = 0;

    // Negative amounts are ignored.
    void Add(const TapjoyItem& item) {
        if (item.amount <= 0) return;
        switch (item.type) {
        case TapjoyItem::TypeExperience:
            xp += item.amount;
            break;
        case TapjoyItem::TypeCash:
            cash += item.amount;
            break;
        case TapjoyItem::TypeCredits:
            credits += item.amount;
            break;
        case TapjoyItem::TypeMedals:
            medals += item.amount;
            break;
        case TapjoyItem::TypeStars:
            stars += item.amount;
            break;
        default:
            break;
        }
    }
    bool Any() const { return xp || cash || credits || medals || stars; }
};

int32_t Clamped(int64_t total) {
    return static_cast<int32_t>(std::min(total, MostAward));
}

bool IsClearing(int32_t step) {
    return step == TapjoyLinkGrabber::StepClearing || step == TapjoyLinkGrabber::StepUpdateClearing;
}

} // namespace

LazyInstance<TapjoyOnlineMgr> TapjoyOnlineMgr::instance;
TapjoyOnlineMgr::AwardHandler TapjoyOnlineMgr::awardHandler = nullptr;

void TapjoyOnlineMgr::SetAwardHandler(AwardHandler handler) {
    awardHandler = handler;
}

void TapjoyOnlineMgr::CreditAward(int32_t amount) {
    if (amount > 0 && awardHandler) awardHandler(amount);
}

TapjoyOnlineMgr::TapjoyOnlineMgr() {
    CreateTapjoyFacade();
}

void TapjoyOnlineMgr::DestroyInstance() {
    DestroyTapjoyFacade();
    instance.Destroy();
}

void TapjoyOnlineMgr::RequestCheck() {
    const TapjoyOnlineFacade* facade = GetTapjoyFacade();
    if (facade && state == StateClearSent && IsClearing(facade->GetLinkGrabber().GetStep())) {
        checkDeferred = true;
        return;
    }
    StartCheck();
}

void TapjoyOnlineMgr::StartCheck() {
    checkDeferred = false;
    TapjoyRetrieveItems();
    state = StateCheckRequested;
}

void TapjoyOnlineMgr::UpdateRetriveItems() {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "TapjoyOnlineMgr::UpdateRetriveItems TapjoyOnlineMgr::UpdateRetriveItems");
    if (state != StateCheckRequested) return;
    const std::optional<std::string>* reply = GetTapjoyReply();
    if (!reply || !*reply || (*reply)->empty()) return;
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "TapjoyOnlineMgr::UpdateRetriveItems TapjoyOnlineMgr str: %s",
                        (*reply)->c_str());
    state = StateReplyRead;
    items.clear();
    if (std::optional<std::vector<TapjoyItem>> read = ReadTapjoyItems(**reply))
        items = std::move(*read);
    if (!items.empty()) ClearReceivedItems();
}

void TapjoyOnlineMgr::ClearReceivedItems() {
    clearList.clear();
    for (const TapjoyItem& item : items) {
        if (!clearList.empty()) clearList += ':';
        clearList += std::to_string(item.id);
    }
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "clearing item str :: %s", clearList.c_str());
    TapjoyClearItems(clearList);
    state = StateClearSent;
}

void TapjoyOnlineMgr::UpdateClearItems() {
    if (state == StateClearSent) {
        const std::optional<std::string>* reply = GetTapjoyReply();
        if (reply && *reply && !(*reply)->empty()) {
            __android_log_print(ANDROID_LOG_DEBUG, LogTag, "Item clear reflect and responce : %s ",
                                (*reply)->c_str());
            if (IsTapjoyClearConfirmed(**reply))
                AwardItems();
            else
                state = StateIdle;
        }
    }
    if (checkDeferred) StartCheck();
}

void TapjoyOnlineMgr::AwardItems() {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "award callback kkkkkkkkkkkkk: %d ",
                        static_cast<int>(items.size()));
    Totals totals;
    for (const TapjoyItem& item : items) totals.Add(item);
    if (totals.Any()) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag, "awarding  awrd funcion %d",
                            Clamped(totals.stars));
        TapjoyAlertAward(Clamped(totals.stars), Clamped(totals.credits), Clamped(totals.xp),
                         Reserved);
    }
    items.clear();
}
