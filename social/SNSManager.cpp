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
    if (!front || !front->GetCurrentRequest()) return true;
    return front->IsCurrentRequest(SNS_QVLIVE, SNS_REQUEST_TYPE_POST_TO_WALL);
}
