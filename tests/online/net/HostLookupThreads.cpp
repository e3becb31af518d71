// The lookup thread against the logic thread's scans and the 20 s expiry of a wait.
#include "online/net/CAndroidSocket.h"
#include "online/net/SockUtility.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(HostLookupThreads, AnExpiredLookupFinishingLateRacesNoScan) {
    LoopbackNames names;
    TestClock clock;
    // Static: the slow lookup's detached thread reads them after the test has let it go.
    static std::atomic<int> held, slowDone;
    static std::atomic<bool> release;
    held = 0;
    slowDone = 0;
    release = false;
    SockUtility::SetResolver([](const std::string& name, uint32_t& address) {
        address = LoopbackAddress;
        if (name == "slow") {
            ++held;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++slowDone;
        }
        return true;
    });
    CAndroidSocket stuck("slow", 80, nullptr);
    stuck.Start();
    stuck.Run();
    while (held == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    clock.AdvanceMs(ZoltPlayerSocket::LookupTimeoutMs + 1);
    stuck.Run();
    EXPECT_TRUE(stuck.IsErrorOccurred());
    EXPECT_EQ(SockUtility::m_gethostbynameState.load(), 0);

    // Other names resolve and are scanned while the expired lookup is still running.
    HostEntry entry;
    for (int i = 0; i < 30; ++i) {
        std::string name = "name" + std::to_string(i);
        if (i == 15) release = true;
        while (!SockUtility::GetHostByName(name.c_str(), entry))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        EXPECT_EQ(entry.address, LoopbackAddress);
    }
    WaitForLookup();
    while (slowDone == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LE(SockUtility::HostCount(), SockUtility::HostTableCapacity);
}

} // namespace
