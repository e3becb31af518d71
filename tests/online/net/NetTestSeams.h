#pragma once
// What the network tests share: every name resolves to 127.0.0.1 through the resolver seam, the
// host table and proxy settings start empty, and a loop that polls like the logic step does.
#include "online/net/SockUtility.h"
#include "online/net/ZoltProxy.h"

#include <chrono>
#include <thread>

constexpr uint32_t LoopbackAddress = 0x0100007F; // 127.0.0.1 in network order

inline void WaitForLookup() {
    while (SockUtility::m_gethostbynameState.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct LoopbackNames {
    LoopbackNames() {
        SockUtility::SetResolver([](const std::string&, uint32_t& address) {
            address = LoopbackAddress;
            return true;
        });
        SockUtility::Clearup();
        ZoltProxy::ResetProxy();
    }
    ~LoopbackNames() {
        WaitForLookup();
        SockUtility::Clearup();
        SockUtility::SetResolver(nullptr);
        ZoltProxy::ResetProxy();
    }
};

// Calls step once per pass, sleeping a millisecond between, until done() holds; false when
// it never did within the passes.
template <typename Step, typename Done>
bool StepUntil(Step step, Done done, int passes = 20000) {
    for (int pass = 0; pass < passes; ++pass) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
