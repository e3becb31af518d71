#include "online/net/ZoltPlayerHttp.h"
#include "platform/AndroidLog.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProxyTunnelTest : public ::testing::Test {
protected:
    // One GET through the proxy; true when it ended at all.
    bool Fetch(LoopbackProxy& proxy, const char* user, const char* password) {
        ZoltProxy::SetProxy("127.0.0.1", proxy.Port(), user, password);
        server.Queue(
            LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "tunnelled")));
        http.sendByGet("/s", "b=1");
        return StepUntil([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); });
    }

    std::string Body() {
        return http.GetResponse() ? std::string(http.GetResponse(), http.GetResponseLen()) : "";
    }

    LoopbackNames names;
    LoopbackHttpServer server;
    std::string host = server.HostSetting();
    ZoltPlayerHttp http{host.c_str(), "1", nullptr};
};

TEST_F(ProxyTunnelTest, BasicDemandReconnectsWithCredentials) {
    LoopbackProxy proxy(LoopbackProxy::Demand::Basic, "user", "secret");
    ASSERT_TRUE(Fetch(proxy, "user", "secret"));
    EXPECT_FALSE(http.IsErrorOccurred());
    EXPECT_EQ(http.GetStatusCode(), 200);
    EXPECT_EQ(Body(), "tunnelled");
    std::vector<std::string> requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::string connect = "CONNECT 127.0.0.1:" + std::to_string(server.Port()) +
                          " HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n";
    EXPECT_EQ(requests[0], connect + "\r\n");
    EXPECT_EQ(requests[1], connect + "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n");
    EXPECT_EQ(proxy.Connections(), 2);
    EXPECT_EQ(server.Requests().front(), "GET /s?b=1&v=1 HTTP/1.1\r\nHost: " + host + "\r\n\r\n");

    // The scheme is remembered: the next request sends its credentials at once.
    ASSERT_TRUE(Fetch(proxy, "user", "secret"));
    EXPECT_EQ(proxy.Requests().size(), 3u);
    EXPECT_EQ(Body(), "tunnelled");
}

TEST_F(ProxyTunnelTest, NtlmExchangePassesTheProxysCheck) {
    LoopbackProxy proxy(LoopbackProxy::Demand::Ntlm, "user", "Password");
    AndroidLogClearCapture();
    ASSERT_TRUE(Fetch(proxy, "user", "Password"));
    EXPECT_FALSE(http.IsErrorOccurred());
    EXPECT_EQ(Body(), "tunnelled");
    EXPECT_EQ(proxy.NtlmMessageSizes(), (std::vector<size_t>{40, 128}));
    EXPECT_TRUE(proxy.Type3Passed());
    EXPECT_EQ(proxy.Connections(), 2);
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "Password"));
}

TEST_F(ProxyTunnelTest, RefusalsAndBadCredentialsFail) {
    struct Case {
        LoopbackProxy::Demand demand;
        const char* password;
    };
    for (Case c : std::vector<Case>{{LoopbackProxy::Demand::Refuse, "p"},
                                    {LoopbackProxy::Demand::Garbage, "p"},
                                    {LoopbackProxy::Demand::Basic, "wrong"},
                                    {LoopbackProxy::Demand::Ntlm, "wrong"}}) {
        LoopbackProxy proxy(c.demand, "user", "right");
        ZoltPlayerHttp client(host.c_str(), "1", nullptr);
        ZoltProxy::SetProxy("127.0.0.1", proxy.Port(), "user", c.password);
        client.sendByGet("/s", "b=1");
        ASSERT_TRUE(
            StepUntil([&] { client.UpdateRequest(); }, [&] { return !client.IsInProgress(); }));
        EXPECT_TRUE(client.IsErrorOccurred()) << static_cast<int>(c.demand);
        EXPECT_FALSE(proxy.Type3Passed());
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ProxyTunnelTest, AProxyThatOnlyEverOffersNtlmGetsOneRetryThenFails) {
    for (LoopbackProxy::Demand demand :
         {LoopbackProxy::Demand::NtlmOfferOnly, LoopbackProxy::Demand::NtlmOfferOnlyClosing}) {
        LoopbackProxy proxy(demand, "user", "secret");
        ZoltPlayerHttp client(host.c_str(), "1", nullptr);
        ZoltProxy::SetProxy("127.0.0.1", proxy.Port(), "user", "secret");
        client.sendByGet("/s", "b=1");
        ASSERT_TRUE(StepUntil([&] { client.UpdateRequest(); },
                              [&] { return !client.IsInProgress(); }, 2000))
            << static_cast<int>(demand);
        EXPECT_TRUE(client.IsErrorOccurred());
        // The first CONNECT without credentials, then the negotiate message and one retry.
        std::vector<std::string> requests = proxy.Requests();
        ASSERT_EQ(requests.size(), 3u) << static_cast<int>(demand);
        EXPECT_EQ(requests[0].find("Proxy-Authorization"), std::string::npos);
        for (size_t i = 1; i < requests.size(); ++i)
            EXPECT_NE(requests[i].find("Proxy-Authorization: NTLM "), std::string::npos);
        bool closing = demand == LoopbackProxy::Demand::NtlmOfferOnlyClosing;
        EXPECT_EQ(proxy.Connections(), closing ? 3 : 1);

        // The next request starts a handshake of its own, bounded the same way.
        client.sendByGet("/s", "b=2");
        ASSERT_TRUE(StepUntil([&] { client.UpdateRequest(); },
                              [&] { return !client.IsInProgress(); }, 2000));
        EXPECT_TRUE(client.IsErrorOccurred());
        EXPECT_EQ(proxy.Requests().size(), 6u);
    }
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
