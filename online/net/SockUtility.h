#pragma once
// Host-name lookup off the logic thread. A lookup runs on a detached worker thread, one at a
// time; its result goes into a table of the ten most recent names, which the logic thread scans
// without ever waiting for the name service.
#include "online/net/HostEntry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class SockUtility {
public:
    static constexpr int HostTableCapacity = 10;
    static constexpr int MaxNameLength = 1024;

    // Resolves one name to an IPv4 address in network order; false when it cannot. Runs on the
    // lookup thread.
    using Resolver = std::function<bool(const std::string& name, uint32_t& address)>;

    // Copies the table's entry for the name into the entry and returns true; false while the
    // name is not in the table, and then starts a lookup unless one is running (or the name is
    // null or longer than MaxNameLength).
    static bool GetHostByName(const char* name, HostEntry& entry);
    // Body of the lookup thread.
    static void threadGetHostByNameProcess(std::string name);
    // Forgets every entry.
    static void Clearup();
    // Replaces the resolver (getaddrinfo); null restores it. For tests.
    static void SetResolver(Resolver resolver);
    static int HostCount();

    // 1 while a lookup runs, else 0.
    static std::atomic<int> m_gethostbynameState;
    // ZN_API_GET_TIME when the current lookup was started.
    static std::atomic<int64_t> m_gethostbynametimeStart;
};
