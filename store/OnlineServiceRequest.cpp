/*
 * Wraps one HTTP transfer in a small state machine. Send starts the transfer and marks it sent;
 * Update, called repeatedly, notices the end, goes idle and only then tells the listeners. That
 * order lets a listener start the next request from inside its callback, and Update then leaves
 * the new transfer alone.
 */
#include "store/OnlineServiceRequest.h"

#include "engine/core/GameEvent.h"
#include "online/net/ZoltPlayerHttp.h"

namespace {

constexpr bool AppendVersion = true;

} // namespace

// Defined here because the header only forward-declares the transfer type, and destroying the
// unique_ptr needs the complete type.
OnlineServiceRequest::OnlineServiceRequest() = default;

OnlineServiceRequest::~OnlineServiceRequest() {
    if (transfer) transfer->Cancel();
}

void OnlineServiceRequest::Send(int32_t method, const std::string& server, const std::string& path,
                                const std::string& query, const std::string& version) {
    if (transfer && transfer->IsInProgress()) return;
    if (transfer) {
        transfer->Cancel();
        transfer.reset();
    }
    transfer = std::make_unique<ZoltPlayerHttp>(server.c_str(), version.c_str(), query.c_str());
    if (method == MethodPost)
        transfer->sendByPost(path.c_str(), query.c_str(), nullptr, AppendVersion);
    else
        transfer->sendByGet(path.c_str(), query.c_str());
    state = StateSent;
    givenUp = false;
}

void OnlineServiceRequest::Update() {
    if (!transfer) return;
    transfer->UpdateRequest();
    // A request given up counts as ended even if its transfer still reports progress.
    if (state != StateSent || (transfer->IsInProgress() && !givenUp)) return;
    game::common::EventPtr event;
    if (givenUp || transfer->IsErrorOccurred())
        event = std::make_shared<game::common::GameEvent<Failed>>();
    else
        event = std::make_shared<game::common::GameEvent<Done>>();
    givenUp = false;
    state = StateIdle;
    Dispatch(event);
    // A listener may have cancelled the transfer or started the next one.
    if (!transfer || state == StateSent) return;
    transfer->Cancel();
}

std::string OnlineServiceRequest::GetResponseText() const {
    if (!transfer) return {};
    const char* response = transfer->GetResponse();
    return response ? std::string(response) : std::string();
}

void OnlineServiceRequest::GiveUp() {
    if (state != StateSent) return;
    transfer->Cancel();
    // The state stays sent, so the next Update gets past its test and reports the failure.
    givenUp = true;
}

void OnlineServiceRequest::Cancel() {
    if (!transfer) return;
    if (transfer->IsInProgress()) transfer->Cancel();
    transfer.reset();
    givenUp = false;
}
