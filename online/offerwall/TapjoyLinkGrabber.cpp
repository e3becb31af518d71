/*
 * Runs the offer-wall exchange as a small state machine over one HTTP connection. SendRetrieve or
 * SendClear opens the connection and sets the step; Update then polls it, passes the reply to
 * onReply and, on a later call, runs the callback that uses that reply. A call of Update moves at
 * most one step on, so a whole retrieve and clear cycle takes at least four calls.
 */
#include "online/offerwall/TapjoyLinkGrabber.h"

#include "online/net/ZoltPlayerHttp.h"
#include "online/offerwall/OfferWallSettings.h"
#include "platform/AndroidLog.h"

namespace {

constexpr const char* LogTag = "TAPJOY";

} // namespace

TapjoyLinkGrabber::TapjoyLinkGrabber(ReplyCallback onReply, StepCallback readItems,
                                     StepCallback judgeClear)
    : onReply(std::move(onReply)), readItems(std::move(readItems)),
      judgeClear(std::move(judgeClear)) {}

TapjoyLinkGrabber::~TapjoyLinkGrabber() {
    if (connection && connection->IsInProgress()) connection->Cancel();
}

void TapjoyLinkGrabber::SendRetrieve(const std::string& query, const std::string& logged) {
    // The format must hold exactly two %s, for the logged query and the URL, as Send passes it
    // straight to the log call.
    Send(query, "query11 URL : %s ,url : %s ", logged);
    step = StepRetrieving;
}

void TapjoyLinkGrabber::SendClear(const std::string& query, const std::string& logged) {
    Send(query, "query URL : %s ,url : %s ", logged);
    step = StepClearing;
}

void TapjoyLinkGrabber::Send(const std::string& query, const char* what,
                             const std::string& logged) {
    // A new query replaces whatever is in flight; the cancelled exchange never reaches onReply.
    if (connection && connection->IsInProgress()) connection->Cancel();
    connection.reset();
    const std::string& host = GetOfferWallHost();
    const std::string url = ScriptScheme + host + ScriptPath;
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, what, logged.c_str(), url.c_str());
    // The caller still sets its step after this return. With no connection Poll reports the end
    // and Reply gives null, so the cycle runs out instead of waiting forever.
    if (host.empty()) return;
    connection = std::make_unique<ZoltPlayerHttp>(host.c_str(), nullptr, nullptr);
    connection->sendByGetWithNoVer(url.c_str(), query.c_str());
}

bool TapjoyLinkGrabber::Poll() {
    if (!connection) return true;
    connection->UpdateRequest();
    return !connection->IsInProgress();
}

const char* TapjoyLinkGrabber::Reply() const {
    if (!connection) return nullptr;
    if (connection->IsErrorOccurred()) {
        // What a failed exchange left in the buffer is no reply.
        __android_log_print(ANDROID_LOG_WARN, LogTag, "offer-wall request failed");
        return nullptr;
    }
    return connection->GetResponse();
}

void TapjoyLinkGrabber::Update() {
    switch (step) {
    case StepRetrieving:
        if (!Poll()) return;
        // The reply is handed over one step before readItems runs, so the receiver has to keep its
        // own copy until then.
        onReply(Reply());
        step = StepUpdateRetrieving;
        return;
    case StepUpdateRetrieving:
        // This callback may call SendClear, which sets StepClearing itself, or SendRetrieve, whose
        // step the check below leaves alone.
        readItems();
        // Step 3 also when nothing was sent: the idle connection ends it at once.
        if (step == StepUpdateRetrieving) step = StepClearing;
        return;
    case StepClearing: {
        if (!Poll()) return;
        const char* reply = Reply();
        __android_log_print(ANDROID_LOG_DEBUG, LogTag, "Item gets clearing .. and responce is :%s",
                            reply ? reply : "");
        onReply(reply);
        step = StepUpdateClearing;
        return;
    }
    case StepUpdateClearing:
        __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                            "Item gets QVT_UPDATE_CLEARING last one  and responce is :");
        // Idle is set before the callback, so a query that judgeClear sends keeps its own step;
        // the other order would overwrite it and Update would never poll that query.
        step = StepIdle;
        judgeClear();
        return;
    default:
        return;
    }
}
