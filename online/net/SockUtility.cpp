#include "online/net/SockUtility.h"

#include "engine/core/Log.h"
#include "online/platform/ZnApi.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

std::atomic<int> SockUtility::m_gethostbynameState{0};
std::atomic<int64_t> SockUtility::m_gethostbynametimeStart{0};

namespace {

constexpr int IPv4AddressLength = 4;

// Oldest first; a new name past the capacity evicts the oldest, so addresses also refresh.
std::deque<HostEntry> hostTable;
std::mutex hostTableLock;
SockUtility::Resolver resolver;
std::mutex resolverLock;

bool ResolveWithSystem(const std::string& name, uint32_t& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

SockUtility::Resolver CurrentResolver() {
    std::lock_guard<std::mutex> hold(resolverLock);
    return resolver ? resolver : SockUtility::Resolver(ResolveWithSystem);
}

} // namespace

bool SockUtility::GetHostByName(const char* name, HostEntry& entry) {
    if (!name || strlen(name) > MaxNameLength) return false;
    if (m_gethostbynameState.load(std::memory_order_acquire) != 0) return false;
    {
        std::lock_guard<std::mutex> hold(hostTableLock);
        for (const HostEntry& known : hostTable) {
            if (known.name == name) {
                entry = known;
                return true;
            }
        }
    }
    m_gethostbynametimeStart.store(ZN_API_GET_TIME());
    m_gethostbynameState.store(1, std::memory_order_release);
    try {
        std::thread(threadGetHostByNameProcess, std::string(name)).detach();
    } catch (const std::system_error& error) {
        LogPrintf("SockUtility::GetHostByName pthread_create failed:%d.", error.code().value());
        m_gethostbynameState.store(0, std::memory_order_release);
    }
    return false;
}

void SockUtility::threadGetHostByNameProcess(std::string name) {
    uint32_t address = 0;
    if (CurrentResolver()(name, address)) {
        std::lock_guard<std::mutex> hold(hostTableLock);
        // A name looked up again (its earlier lookup ran out of time) keeps one entry.
        std::erase_if(hostTable, [&](const HostEntry& known) { return known.name == name; });
        if (static_cast<int>(hostTable.size()) >= HostTableCapacity) hostTable.pop_front();
        hostTable.push_back(HostEntry{name, IPv4AddressLength, address});
    }
    m_gethostbynameState.store(0, std::memory_order_release);
}

void SockUtility::Clearup() {
    std::lock_guard<std::mutex> hold(hostTableLock);
    hostTable.clear();
}

void SockUtility::SetResolver(Resolver replacement) {
    std::lock_guard<std::mutex> hold(resolverLock);
    resolver = std::move(replacement);
}

int SockUtility::HostCount() {
    std::lock_guard<std::mutex> hold(hostTableLock);
    return static_cast<int>(hostTable.size());
}
