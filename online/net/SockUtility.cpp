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

// The lookup threads are detached: one that ran out of time may still finish while the process
// exits, so what it touches is built on first use and never destroyed.
struct LookupState {
    // Oldest first; a new name past the capacity evicts the oldest, so addresses also refresh.
    std::deque<HostEntry> hostTable;
    std::mutex hostTableLock;
    SockUtility::Resolver resolver;
    std::mutex resolverLock;
};

LookupState& State() {
    static LookupState* state = new LookupState;
    return *state;
}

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
    LookupState& state = State();
    std::lock_guard<std::mutex> hold(state.resolverLock);
    return state.resolver ? state.resolver : SockUtility::Resolver(ResolveWithSystem);
}

} // namespace

bool SockUtility::GetHostByName(const char* name, HostEntry& entry) {
    if (!name || strlen(name) > MaxNameLength) return false;
    if (m_gethostbynameState.load(std::memory_order_acquire) != 0) return false;
    {
        LookupState& state = State();
        std::lock_guard<std::mutex> hold(state.hostTableLock);
        for (const HostEntry& known : state.hostTable) {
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
        LookupState& state = State();
        std::lock_guard<std::mutex> hold(state.hostTableLock);
        std::deque<HostEntry>& table = state.hostTable;
        // A name looked up again (its earlier lookup ran out of time) keeps one entry.
        std::erase_if(table, [&](const HostEntry& known) { return known.name == name; });
        if (static_cast<int>(table.size()) >= HostTableCapacity) table.pop_front();
        table.push_back(HostEntry{name, IPv4AddressLength, address});
    }
    m_gethostbynameState.store(0, std::memory_order_release);
}

void SockUtility::Clearup() {
    LookupState& state = State();
    std::lock_guard<std::mutex> hold(state.hostTableLock);
    state.hostTable.clear();
}

void SockUtility::SetResolver(Resolver replacement) {
    LookupState& state = State();
    std::lock_guard<std::mutex> hold(state.resolverLock);
    state.resolver = std::move(replacement);
}

int SockUtility::HostCount() {
    LookupState& state = State();
    std::lock_guard<std::mutex> hold(state.hostTableLock);
    return static_cast<int>(state.hostTable.size());
}
