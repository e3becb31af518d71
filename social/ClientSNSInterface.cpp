#include "social/ClientSNSInterface.h"

ClientSNSInterface* ClientSNSInterface::instance = nullptr;

ClientSNSInterface* ClientSNSInterface::GetInstance() {
    if (!instance) instance = new ClientSNSInterface();
    return instance;
}

ClientSNSInterface* ClientSNSInterface::PeekInstance() {
    return instance;
}

void ClientSNSInterface::DestroyInstance() {
    delete instance;
    instance = nullptr;
}

int32_t ClientSNSInterface::initSNS(int32_t) {
    return 0;
}

SNSRequest& ClientSNSInterface::QueueRequest(int32_t network, int32_t type) {
    SNSRequest request;
    request.network = network;
    request.type = type;
    requests.push_back(request);
    return requests.back();
}

SNSRequest* ClientSNSInterface::GetCurrentRequest() {
    for (SNSRequest& request : requests) {
        if (!request.taken) return &request;
    }
    return nullptr;
}

bool ClientSNSInterface::IsCurrentRequest(int32_t network, int32_t type) {
    SNSRequest* current = GetCurrentRequest();
    return current && current->network == network && current->type == type;
}

void ClientSNSInterface::UpdateRequests() {
    if (requests.empty()) return;
    const SNSRequest& head = requests.front();
    if (head.state == SNSRequest::Finished || head.state == SNSRequest::Failed)
        requests.pop_front();
}
