/*
 * Keeps a locked queue of social-network requests behind a single instance made on demand.
 * Requests enter at the back, the first one not yet taken counts as current, and its fields are
 * changed through a callback that runs under the lock. UpdateRequests removes requests from the
 * front only, so a finished request behind an unfinished one waits.
 */
#include "social/ClientSNSInterface.h"

std::atomic<ClientSNSInterface*> ClientSNSInterface::instance{nullptr};
std::mutex ClientSNSInterface::instanceLock;

ClientSNSInterface* ClientSNSInterface::GetInstance() {
    if (ClientSNSInterface* front = instance.load()) return front;
    std::lock_guard<std::mutex> hold(instanceLock);
    // Tested again under the lock, since another thread may have created the instance between the
    // first load and the lock.
    if (!instance.load()) instance.store(new ClientSNSInterface());
    return instance.load();
}

ClientSNSInterface* ClientSNSInterface::PeekInstance() {
    return instance.load();
}

void ClientSNSInterface::DestroyInstance() {
    std::lock_guard<std::mutex> hold(instanceLock);
    delete instance.exchange(nullptr);
}

int32_t ClientSNSInterface::initSNS(int32_t) {
    return 0;
}

void ClientSNSInterface::QueueRequest(int32_t network, int32_t type) {
    SNSRequest request;
    request.network = network;
    request.type = type;
    std::lock_guard<std::mutex> hold(lock);
    requests.push_back(request);
}

// Takes no lock itself: its caller holds the mutex, which is not recursive.
SNSRequest* ClientSNSInterface::Current() {
    for (SNSRequest& request : requests) {
        if (!request.taken) return &request;
    }
    return nullptr;
}

std::optional<SNSRequest> ClientSNSInterface::GetCurrentRequest() const {
    std::lock_guard<std::mutex> hold(lock);
    for (const SNSRequest& request : requests) {
        if (!request.taken) return request;
    }
    return std::nullopt;
}

bool ClientSNSInterface::IsCurrentRequest(int32_t network, int32_t type) const {
    // Both comparisons use one copy, so they cannot see two different requests.
    const std::optional<SNSRequest> current = GetCurrentRequest();
    return current && current->network == network && current->type == type;
}

bool ClientSNSInterface::ChangeCurrentRequest(const std::function<void(SNSRequest&)>& change) {
    std::lock_guard<std::mutex> hold(lock);
    SNSRequest* current = Current();
    if (!current) return false;
    change(*current);
    return true;
}

void ClientSNSInterface::UpdateRequests() {
    std::lock_guard<std::mutex> hold(lock);
    if (requests.empty()) return;
    const SNSRequest& head = requests.front();
    // Removes at most one request per call, whether or not it was taken.
    if (head.state == SNSRequest::Finished || head.state == SNSRequest::Failed)
        requests.pop_front();
}

size_t ClientSNSInterface::GetRequestCount() const {
    std::lock_guard<std::mutex> hold(lock);
    return requests.size();
}
