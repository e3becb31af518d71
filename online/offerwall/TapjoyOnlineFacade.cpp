/*
 * Joins the offer-wall manager to the connection through one process-wide facade. A query is
 * filled from its template and sent by the link grabber; UpdateTapjoy drives the exchange, whose
 * reply lands in FinishLoading and is kept for GetTapjoyReply. The grabber then calls the manager
 * back to read the items or judge the clearing. Apart from creation and destruction, the global
 * functions leave the state alone while no facade exists.
 */
#include "online/offerwall/TapjoyOnlineFacade.h"

#include "online/GameIdSettings.h"
#include "online/offerwall/ReplacePlaceholder.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "platform/AndroidLog.h"
#include "platform/HostDevice.h"

#include <memory>

namespace {

constexpr const char* LogTag = "TAPJOY";
constexpr const char* RetrieveQuery = "action=retrieveitems&game=GAME_PGID&user=udid:DEVICE_ID";
constexpr const char* ClearQuery =
    "action=clearItems&game=GAME_PGID&user=udid:DEVICE_ID&items=ITEMS_ID";
constexpr const char* WithheldDevice = "DEVICE";

std::unique_ptr<TapjoyOnlineFacade>& Facade() {
    static std::unique_ptr<TapjoyOnlineFacade> facade;
    return facade;
}

// The template with the ids filled; none when it grows too long.
std::optional<std::string> Fill(const char* query, const std::string& device,
                                const std::string& ids) {
    // A placeholder the template lacks changes nothing, so the retrieve query can pass empty ids.
    // In the clear query "12:15" stays as it is, while "12,15" becomes "12%2C15".
    const std::string gameId = GetConfiguredGameId();
    return ReplacePlaceholders(query,
                               {{"GAME_PGID", gameId}, {"DEVICE_ID", device}, {"ITEMS_ID", ids}});
}

} // namespace

// The first lambda holds this, so the facade must stay at one address; its grabber member, which
// cannot be copied, rules out copies and moves.
TapjoyOnlineFacade::TapjoyOnlineFacade()
    : linkGrabber([this](const char* text) { FinishLoading(text); },
                  [] { TapjoyOnlineMgr::GetInstance()->UpdateRetriveItems(); },
                  [] { TapjoyOnlineMgr::GetInstance()->UpdateClearItems(); }) {}

void TapjoyOnlineFacade::RetrieveItems() {
    // Dropped before sending, so that an old reply is not taken for the answer to this query, even
    // when the new one fails.
    reply.reset();
    const std::optional<std::string> query = Fill(RetrieveQuery, HostDeviceIdentifier(), "");
    // The same query with a fixed word for the device, made just for the log. Both forms have to
    // fit, or nothing is sent and the grabber's step stays as it was.
    const std::optional<std::string> logged = Fill(RetrieveQuery, WithheldDevice, "");
    if (!query || !logged) return;
    linkGrabber.SendRetrieve(*query, *logged);
}

void TapjoyOnlineFacade::ClearItems(const std::string& ids) {
    reply.reset();
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "TapjoyOnlineFacade::ClearItems %s",
                        ids.c_str());
    const std::optional<std::string> query = Fill(ClearQuery, HostDeviceIdentifier(), ids);
    const std::optional<std::string> logged = Fill(ClearQuery, WithheldDevice, ids);
    if (!query || !logged) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "clear query too long; not sent");
        return;
    }
    linkGrabber.SendClear(*query, *logged);
}

void TapjoyOnlineFacade::AlertAward(int32_t stars, int32_t, int32_t, int32_t) {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "TapjoyOnlineFacade::AlertAward %d", stars);
    TapjoyOnlineMgr::CreditAward(stars);
}

void TapjoyOnlineFacade::FinishLoading(const char* text) {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "finishLoading ggggggg : %s",
                        text ? text : "(null)");
    // Copied, because the text comes from a connection that the next query replaces. Null stores
    // nothing, leaving the reply empty as the last query reset it, whereas an empty text counts as
    // a reply.
    if (text) reply = std::string(text);
}

void CreateTapjoyFacade() {
    // The new facade is complete before the old one is destroyed, and that destruction cancels a
    // query still in flight.
    Facade() = std::make_unique<TapjoyOnlineFacade>();
}

void DestroyTapjoyFacade() {
    Facade().reset();
}

TapjoyOnlineFacade* GetTapjoyFacade() {
    return Facade().get();
}

void TapjoyRetrieveItems() {
    if (TapjoyOnlineFacade* facade = GetTapjoyFacade()) facade->RetrieveItems();
}

void TapjoyClearItems(const std::string& ids) {
    if (TapjoyOnlineFacade* facade = GetTapjoyFacade()) facade->ClearItems(ids);
}

// Callers check twice: the pointer is null without a facade, and the optional behind it is empty
// without a reply. The pointer leads into the facade, so it must not be kept past
// DestroyTapjoyFacade.
const std::optional<std::string>* GetTapjoyReply() {
    TapjoyOnlineFacade* facade = GetTapjoyFacade();
    return facade ? &facade->GetReply() : nullptr;
}

void TapjoyAlertAward(int32_t stars, int32_t credits, int32_t xp, int32_t reserved) {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "________alert  awrd funcion %d", stars);
    // AlertAward is static and would run without a facade; this check is what limits awards to the
    // time one exists.
    if (GetTapjoyFacade()) TapjoyOnlineFacade::AlertAward(stars, credits, xp, reserved);
}

void UpdateTapjoy() {
    // The manager's callbacks run inside this call and the grabber reads its step after readItems,
    // so they must not destroy or replace the facade.
    if (TapjoyOnlineFacade* facade = GetTapjoyFacade()) facade->Update();
}
