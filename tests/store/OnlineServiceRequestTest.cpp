/*
 * Runs a polled HTTP request against a loopback server in the same process. Send starts a
 * transfer, repeated Update calls carry it on, and a Done or Failed event reports its end. The
 * fixture records the event types and copies the body while Done is being dispatched. Between them
 * the tests cover a dropped Send, broken connections, cancelling, giving up and reuse of the same
 * request object.
 */
#include "store/OnlineServiceRequest.h"
#include "online/net/ZoltPlayerHttp.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Script = LoopbackHttpServer::Script;

class OnlineServiceRequestTest : public ::testing::Test {
protected:
    OnlineServiceRequestTest() {
        // Each type gets its own listener, which checks that it is called for that type and no
        // other.
        for (int32_t type : {OnlineServiceRequest::Done, OnlineServiceRequest::Failed})
            request.AddListener(type, std::make_shared<EventListener>(
                                          this, [this, type](game::common::EventPtr event) {
                                              events.push_back(event->GetTypeId());
                                              EXPECT_EQ(event->GetTypeId(), type);
                                              // The body has to be copied here, since
                                              // GetResponseText is empty again once the dispatch
                                              // is over.
                                              if (type == OnlineServiceRequest::Done)
                                                  bodies.push_back(request.GetResponseText());
                                          }));
    }

    // The last argument is the version, which is appended after the query: "q=1" and "3" become
    // "?q=1&v=3".
    void Get(const std::string& host, const char* query = "q=1") {
        request.Send(OnlineServiceRequest::MethodGet, host, "/prices", query, "3");
    }
    // Polls until an event arrived; false when none did.
    bool RunToEvent() {
        // Counting from the call's start lets a test wait several times; events from earlier
        // requests do not end the wait.
        const size_t before = events.size();
        return StepUntil([&] { request.Update(); }, [&] { return events.size() > before; });
    }
    static Script Body(const std::string& body) {
        return LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", body));
    }

    LoopbackNames names;
    // Members are destroyed in reverse order, so the request goes away while the server still
    // exists.
    LoopbackHttpServer server;
    OnlineServiceRequest request;
    std::vector<int32_t> events;
    std::vector<std::string> bodies;
};

TEST_F(OnlineServiceRequestTest, OneGetGivesOneDoneEventWithTheBodyOnlyDuringIt) {
    server.Queue(Body("<pricing/>"));
    const std::string host = server.HostSetting();
    Get(host);
    Get(host, "dropped=1");
    ASSERT_TRUE(RunToEvent());
    // The extra passes give a repeated event or the dropped second request time to show up.
    for (int pass = 0; pass < 50; ++pass) request.Update();
    EXPECT_EQ(events, (std::vector<int32_t>{OnlineServiceRequest::Done}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"<pricing/>"}));
    EXPECT_EQ(request.GetResponseText(), "") << "the body goes after the dispatch";
    EXPECT_FALSE(request.IsSent());
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u) << "a Send during a transfer is dropped";
    EXPECT_EQ(requests[0], "GET /prices?q=1&v=3 HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
}

TEST_F(OnlineServiceRequestTest, RefusedAndCutConnectionsFail) {
    uint16_t closedPort = 0;
    // Opening a listener and closing it again yields a port number on which nothing listens, so
    // the connection is refused.
    const int listener = OpenLoopbackListener(1, closedPort);
    ASSERT_GE(listener, 0);
    close(listener);
    Get("127.0.0.1:" + std::to_string(closedPort));
    ASSERT_TRUE(RunToEvent());

    server.Queue([](LoopbackConnection& connection, LoopbackHttpServer& s) {
        s.Capture(connection);
        // The header promises 50 bytes but 5 follow before the close. A short body must end in
        // Failed even though the status was 200.
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort");
        connection.Close();
    });
    Get(server.HostSetting());
    ASSERT_TRUE(RunToEvent());
    EXPECT_EQ(events,
              (std::vector<int32_t>{OnlineServiceRequest::Failed, OnlineServiceRequest::Failed}));
    EXPECT_TRUE(bodies.empty());
}

TEST_F(OnlineServiceRequestTest, CancelAndLateSendsReportOnlyTheNewestRequest) {
    // The stalling server serves nobody else until it stops.
    LoopbackHttpServer stalling;
    stalling.Queue([](LoopbackConnection& connection, LoopbackHttpServer& s) {
        s.Capture(connection);
        connection.Stall();
    });
    Get(stalling.HostSetting());
    for (int pass = 0; pass < 20; ++pass) request.Update();
    request.Cancel();
    EXPECT_TRUE(request.IsSent()) << "Cancel leaves the state";
    for (int pass = 0; pass < 20; ++pass) request.Update();
    EXPECT_TRUE(events.empty());
    stalling.Stop();

    const std::string host = server.HostSetting();
    // A request too long to write ends at once; it is replaced before any Update.
    const std::string tooLong(ZoltPlayerHttp::MaxRequestHead, 'x');
    // The query alone is as long as the whole request head may be, so path and headers push it
    // over the limit. IsSent is still true from the cancelled request, yet this Send is accepted.
    Get(host, tooLong.c_str());
    server.Queue(Body("second"));
    Get(host, "b=2");
    ASSERT_TRUE(RunToEvent());
    for (int pass = 0; pass < 50; ++pass) request.Update();
    // One Done and no Failed: the failure of the overlong request was replaced along with it, and
    // the cancelled one stays silent.
    EXPECT_EQ(events, (std::vector<int32_t>{OnlineServiceRequest::Done}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"second"}));
}

TEST_F(OnlineServiceRequestTest, AGivenUpRequestReportsOneFailureAndTheNextRequestRuns) {
    server.Queue(LoopbackHttpServer::Silent());
    const std::string host = server.HostSetting();
    Get(host);
    // Waiting until the server has the request makes sure that GiveUp meets a transfer that is
    // waiting for its reply.
    ASSERT_TRUE(
        StepUntil([&] { request.Update(); }, [&] { return server.Requests().size() == 1; }));
    for (int pass = 0; pass < 20; ++pass) request.Update();
    EXPECT_TRUE(events.empty());
    request.GiveUp();
    // The failure is looked for after an Update, the call through which the request reports its
    // events.
    request.Update();
    EXPECT_FALSE(request.IsSent());
    EXPECT_EQ(events, (std::vector<int32_t>{OnlineServiceRequest::Failed}));
    for (int pass = 0; pass < 20; ++pass) request.Update();
    request.GiveUp();
    request.Update();
    EXPECT_EQ(events.size(), 1u) << "nothing more to give up";

    // The silent connection was closed, so the server takes the next one.
    server.Queue(Body("next"));
    Get(host);
    ASSERT_TRUE(RunToEvent());
    EXPECT_EQ(bodies, (std::vector<std::string>{"next"}));
}

TEST_F(OnlineServiceRequestTest, UpdateWithNothingSentReportsNothing) {
    for (int pass = 0; pass < 10; ++pass) request.Update();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(request.GetResponseText(), "");
}

} // namespace
