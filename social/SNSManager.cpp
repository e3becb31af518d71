#include "social/SNSManager.h"

#include "social/ClientSNSInterface.h"

void SNSManager::Update() {
    if (ClientSNSInterface* front = ClientSNSInterface::PeekInstance()) front->UpdateRequests();
}

const std::string& SNSManager::GetText(int key) const {
    static const std::string empty;
    auto found = texts.find(key);
    return found == texts.end() ? empty : found->second;
}

bool SnsAllowsGameUpdate() {
    ClientSNSInterface* front = ClientSNSInterface::PeekInstance();
    if (!front) return true;
    // One copy, so that the test sees one request even while a host thread completes it.
    const std::optional<SNSRequest> current = front->GetCurrentRequest();
    return !current ||
           (current->network == SNS_QVLIVE && current->type == SNS_REQUEST_TYPE_POST_TO_WALL);
}
