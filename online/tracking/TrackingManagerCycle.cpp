// The tracking manager's upload cycle: ask the service for the last package it has, delete what
// it confirmed, send the oldest message, and again, until nothing is left or the exchanges fail.
#include "online/tracking/TrackingManager.h"

#include "engine/core/Log.h"
#include "online/tracking/TrackingConnection.h"
#include "online/tracking/TrackingDevice.h"
#include "online/tracking/TrackingPackages.h"

namespace tralo {

int32_t TrackingManager::Update(int32_t elapsedMs) {
    // The worker writes the files; the step only takes them in once they are written.
    LandRewrite(false);
    switch (state) {
    case StateIdle: {
        sendTimer -= elapsedMs;
        if (messageQueue.size() > RewriteAboveMessages && !rewrite) StartRewrite();
        if (sendTimer >= 0) break;
        sendTimer = sendFrequency;
        // What came since the last load reaches the disk even when nothing can be sent.
        if (unsaved) StartRewrite();
        if (!HasMessages()) break;
        if (host.empty()) {
            if (!hostMissingLogged)
                LogPrintf("TrackingManager: no event-tracking host is set; nothing is uploaded");
            hostMissingLogged = true;
            break;
        }
        if (!HasConectivity()) break;
        state = prioMessageQueue.empty() ? StateAskPackageId : StateSendPackage;
        break;
    }
    case StateAskPackageId:
        // A cycle works on the queues as the files hold them: it waits for a rewrite.
        if (rewrite) break;
        if (!HasMessages()) {
            EndCycle();
        } else {
            requestPKGId();
            state = StateWaitPackageId;
            exchangeMs = 0;
        }
        break;
    case StateWaitPackageId:
    case StateWaitPackage:
        exchangeMs += elapsedMs;
        if (exchangeMs > ExchangeTimeoutMs) {
            LogPrintf("TrackingManager: the service did not answer within %d ms",
                      ExchangeTimeoutMs);
            connection->Cancel();
            callbackFinishSendEvents(nullptr, false, this);
        } else {
            connection->Update();
        }
        break;
    case StateSendPackage:
        if (rewrite) break;
        SendPackage();
        state = StateWaitPackage;
        exchangeMs = 0;
        break;
    default:
        break;
    }
    return 0;
}

void TrackingManager::requestPKGId() {
    connection->sendData(
        true, PackageIdRequestBody({deviceId, gameId, macAddress, protoVersion}).c_str());
}

void TrackingManager::SendPackage() {
    const uint64_t seconds = GetCurrentTimeSeconds();
    Message* message = nullptr;
    if (!prioMessageQueue.empty()) {
        message = prioMessageQueue.front().get();
        sendingPrio = true;
    } else if (!messageQueue.empty()) {
        message = messageQueue.front().get();
        reportedBeforePackage = lastMessageSent;
    }
    if (!message) {
        callbackFinishSendEvents(nullptr, false, this);
        return;
    }
    message->sent = true;
    unsaved = true;
    connection->sendData(
        false,
        PackageBody({deviceId, gameId, macAddress, protoVersion}, *message, seconds).c_str());
}

void TrackingManager::callbackFinishSendEvents(const char* reply, bool success, void*) {
    TrackingManager* self = GetInstance();
    if (!self) return;
    if (state == StateWaitPackageId)
        self->OnPackageIdReply(reply, success);
    else if (state == StateWaitPackage)
        self->OnPackageReply(success);
}

void TrackingManager::OnPackageIdReply(const char* reply, bool success) {
    if (!success) {
        CountFailure();
        return;
    }
    int32_t n = 0;
    const bool numbered = ParsePackageNumber(reply, n);
    if (numbered && n > Message::MaxId) {
        LogPrintf("TrackingManager: the service's package number %d is out of range", int(n));
    } else if (numbered) {
        lastMessageSent = n;
        if (n > lastRecordedMessageId) lastRecordedMessageId = n;
        deleteMessagesOlderThan(n);
    }
    // An accepted package that the service's number does not pass would be sent for ever.
    const int64_t before = reportedBeforePackage;
    reportedBeforePackage = NoPendingPackage;
    if (before != NoPendingPackage && int64_t(lastMessageSent) <= before) {
        LogPrintf("TrackingManager: the service confirms no further package; the cycle ends");
        EndCycle();
        return;
    }
    if (HasMessages())
        state = StateSendPackage;
    else
        EndCycle();
}

void TrackingManager::OnPackageReply(bool success) {
    if (!success) {
        sendingPrio = false;
        reportedBeforePackage = NoPendingPackage;
        CountFailure();
        return;
    }
    if (sendingPrio) {
        if (!prioMessageQueue.empty()) prioMessageQueue.erase(prioMessageQueue.begin());
        prioMessageRooms.Forget();
        sendingPrio = false;
        unsaved = true;
    }
    state = StateAskPackageId;
}

void TrackingManager::CountFailure() {
    // Failures add up across exchanges and cycles; only the one that passes the limit resets.
    if (++retries <= MaxRetries) {
        state = StateAskPackageId;
        return;
    }
    retries = 0;
    EndCycle();
}

void TrackingManager::EndCycle() {
    StartRewrite();
    state = StateIdle;
}

} // namespace tralo
