#include "online/net/CAndroidSocket.h"
#include "online/net/SockUtility.h"
#include "platform/AndroidLog.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

class AndroidSocketTest : public ::testing::Test {
protected:
    LoopbackNames names;
};

int Listener(int backlog, uint16_t& port) {
    return OpenLoopbackListener(backlog, port);
}

TEST_F(AndroidSocketTest, ConnectByNameResolvesOnTheLookupThreadAndConnectsOnce) {
    uint16_t port = 0;
    int listener = Listener(4, port);
    CAndroidSocket socket("localhost", port, nullptr);
    socket.Start();
    ASSERT_EQ(socket.CreateSocket(), 1);
    EXPECT_EQ(socket.ConnectByName("localhost", port), 0);
    int connected = 0;
    int calls = 0;
    StepUntil(
        [&] {
            connected += socket.ConnectByName("localhost", port);
            ++calls;
        },
        [&] { return connected > 0; });
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(socket.GetNonBlockConnectState(), ZoltPlayerSocket::ConnectDone);
    EXPECT_EQ(socket.ConnectByName("localhost", port), 0);
    EXPECT_FALSE(socket.IsErrorOccurred());
    close(listener);
}

TEST_F(AndroidSocketTest, TheEleventhNameEvictsTheOldest) {
    HostEntry entry;
    for (int i = 0; i <= SockUtility::HostTableCapacity; ++i) {
        std::string name = "host" + std::to_string(i);
        EXPECT_FALSE(SockUtility::GetHostByName(name.c_str(), entry));
        WaitForLookup();
        ASSERT_TRUE(SockUtility::GetHostByName(name.c_str(), entry)) << name;
        EXPECT_EQ(entry.address, LoopbackAddress);
    }
    EXPECT_EQ(SockUtility::HostCount(), SockUtility::HostTableCapacity);
    EXPECT_FALSE(SockUtility::GetHostByName("host0", entry));
    WaitForLookup();
    EXPECT_TRUE(SockUtility::GetHostByName("host10", entry));
}

TEST_F(AndroidSocketTest, LookupsRunOneAtATimeAndFailedNamesGetNoEntry) {
    std::atomic<bool> release{false};
    SockUtility::SetResolver([&](const std::string& name, uint32_t& address) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        address = LoopbackAddress;
        return name != "missing";
    });
    HostEntry entry;
    EXPECT_FALSE(SockUtility::GetHostByName("first", entry));
    EXPECT_FALSE(SockUtility::GetHostByName("second", entry));
    release = true;
    WaitForLookup();
    EXPECT_TRUE(SockUtility::GetHostByName("first", entry));
    EXPECT_FALSE(SockUtility::GetHostByName("second", entry));
    WaitForLookup();
    EXPECT_TRUE(SockUtility::GetHostByName("second", entry));
    EXPECT_FALSE(SockUtility::GetHostByName("missing", entry));
    WaitForLookup();
    EXPECT_FALSE(SockUtility::GetHostByName("missing", entry));
    WaitForLookup();
}

TEST_F(AndroidSocketTest, AnUnresolvableNameFailsAfterTwentySeconds) {
    TestClock clock;
    std::string longName(SockUtility::MaxNameLength + 1, 'a');
    CAndroidSocket socket(longName.c_str(), 80, nullptr);
    socket.Start();
    socket.CreateSocket();
    EXPECT_EQ(socket.ConnectByName(longName.c_str(), 80), 0);
    clock.AdvanceMs(19999);
    EXPECT_EQ(socket.ConnectByName(longName.c_str(), 80), 0);
    EXPECT_FALSE(socket.IsErrorOccurred());
    clock.AdvanceMs(2);
    EXPECT_EQ(socket.ConnectByName(longName.c_str(), 80), 0);
    EXPECT_TRUE(socket.IsErrorOccurred());
    EXPECT_EQ(socket.GetNonBlockConnectState(), ZoltPlayerSocket::ConnectFailed);
    EXPECT_EQ(SockUtility::HostCount(), 0);
}

TEST_F(AndroidSocketTest, APendingConnectFailsAfterThirtySeconds) {
    TestClock clock;
    // A listener that accepts nothing: once its queue is full, new connects stay pending.
    uint16_t port = 0;
    int listener = Listener(0, port);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = LoopbackAddress;
        target.sin_port = htons(port);
        connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target));
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CAndroidSocket pending("127.0.0.1", port, nullptr);
    pending.Start();
    pending.CreateSocket();
    StepUntil([&] { pending.ConnectByName("127.0.0.1", port); },
              [&] { return pending.GetNonBlockConnectState() != ZoltPlayerSocket::ConnectIdle; });
    ASSERT_EQ(pending.GetNonBlockConnectState(), ZoltPlayerSocket::ConnectPending);
    clock.AdvanceMs(30000);
    EXPECT_EQ(pending.ConnectByName("127.0.0.1", port), 0);
    EXPECT_FALSE(pending.IsErrorOccurred());
    clock.AdvanceMs(1);
    EXPECT_EQ(pending.ConnectByName("127.0.0.1", port), 0);
    EXPECT_TRUE(pending.IsErrorOccurred());
    for (int fd : fillers) close(fd);
    close(listener);
}

TEST_F(AndroidSocketTest, SelectRefusesBadFlagsAndClosedSockets) {
    CAndroidSocket socket("localhost", 80, nullptr);
    EXPECT_EQ(socket.Select(ZoltPlayerSocket::SelectReadable), -1);
    socket.CreateSocket();
    EXPECT_EQ(socket.Select(static_cast<ZoltPlayerSocket::XSocketSelectFlag>(2)), -1);
    socket.CloseSocket();
    EXPECT_EQ(socket.Select(ZoltPlayerSocket::SelectWritable), -1);
}

TEST_F(AndroidSocketTest, BindSkipsATakenPortAndAcceptsAConnection) {
    uint16_t taken = 0;
    int other = Listener(1, taken);
    CAndroidSocket server(nullptr, 0, nullptr);
    ASSERT_EQ(server.CreateTcpSocket(), 1);
    int bound = server.Bind("127.0.0.1", taken);
    EXPECT_GT(bound, taken);
    EXPECT_EQ(server.GetSocketPort(), bound);
    EXPECT_EQ(server.Listen(1), 0);

    CAndroidSocket client(nullptr, 0, nullptr);
    client.CreateTcpSocket();
    int connected = 0;
    StepUntil([&] { connected += client.ConnectTo("127.0.0.1", bound); },
              [&] { return connected > 0; });
    EXPECT_EQ(connected, 1);
    std::unique_ptr<ZoltPlayerSocket> accepted(server.Accept());
    EXPECT_STREQ(accepted->GetAcceptIP(), "127.0.0.1");
    EXPECT_EQ(accepted->GetAcceptPort(), client.GetSocketPort());
    EXPECT_EQ(accepted->GetSocketType(), ZoltPlayerSocket::StreamSocket);
    close(other);
}

TEST_F(AndroidSocketTest, DatagramsTravelOverLoopback) {
    CAndroidSocket receiver(nullptr, 0, nullptr);
    ASSERT_EQ(receiver.CreateUdpSocket(), 1);
    EXPECT_EQ(receiver.GetSocketType(), ZoltPlayerSocket::DatagramSocket);
    int port = receiver.Bind("127.0.0.1", 0);
    port = receiver.GetSocketPort();
    CAndroidSocket sender(nullptr, 0, nullptr);
    sender.CreateUdpSocket();
    EXPECT_EQ(sender.SendTo("ping", 4, "127.0.0.1", port), 4);
    EXPECT_EQ(sender.SendTo("ping", 4, nullptr, port), 0);
    char buffer[16] = {};
    char* from = nullptr;
    int fromPort = 0;
    StepUntil([] {}, [&] { return receiver.Select(ZoltPlayerSocket::SelectReadable) > 0; }, 1000);
    EXPECT_EQ(receiver.RecvFromUnkownIP(buffer, sizeof(buffer), &from, &fromPort), 4);
    EXPECT_STREQ(buffer, "ping");
    EXPECT_STREQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, sender.GetSocketPort());
    delete[] from;

    // The broadcast goes where the seam points it.
    CAndroidSocket::SetBroadcastAddress(LoopbackAddress);
    EXPECT_EQ(sender.SetBroadcast(), 0);
    EXPECT_EQ(sender.SendBroadcast("all", 3, port), 3);
    CAndroidSocket::SetBroadcastAddress(INADDR_BROADCAST);
    StepUntil([] {}, [&] { return receiver.Select(ZoltPlayerSocket::SelectReadable) > 0; }, 1000);
    EXPECT_EQ(receiver.RecvFrom(buffer, sizeof(buffer)), 3);
}

TEST_F(AndroidSocketTest, SendsCarryOnlyByteCountsAndTheWholeTimeIntoTheLog) {
    // A date of today is past 2^31 ms, where a 32-bit reading would log a negative time.
    TestClock clock(1798416000, 0);
    LoopbackHttpServer server;
    server.Queue([](LoopbackConnection& connection, LoopbackHttpServer& self) {
        self.Capture(connection);
        connection.WaitForClose();
    });
    CAndroidSocket socket("127.0.0.1", server.Port(), nullptr);
    socket.Start();
    socket.CreateSocket();
    StepUntil([&] { socket.ConnectByName("127.0.0.1", server.Port()); },
              [&] { return socket.GetNonBlockConnectState() == ZoltPlayerSocket::ConnectDone; });
    AndroidLogClearCapture();
    std::string request = "GET /?b=SECRETBLOB HTTP/1.1\r\nHost: x\r\n\r\n";
    EXPECT_EQ(socket.Send(request.data(), static_cast<int>(request.size())),
              static_cast<int>(request.size()));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "SECRETBLOB"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "CAndroidSocket::Send() [time:1798416000000]\n["));
    socket.CloseSocket();
}

} // namespace
