/*
 * Drives one socket through whole HTTP exchanges with a loopback server and checks the final state
 * and what reaches the observer. Each test queues a server script, starts a socket whose observer
 * supplies the request text, and calls Run step by step. Well-framed replies must deliver their
 * body exactly once, broken ones must deliver nothing, and a cancelled socket must stay cancelled.
 */
#include "online/net/ZoltPlayerSocketFactory.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Hands out a pointer into its own request string, so that string must not change while a socket
// is sending it. A delivery overwrites the response, so only the counter can expose a second one.
class RecordingObserver : public ZoltPlayerSocketObserver {
public:
    explicit RecordingObserver(std::string requestText) : request(std::move(requestText)) {}
    char* GetRequestData() override { return request.data(); }
    int GetRequestLength() override { return static_cast<int>(request.size()); }
    void SetResponseData(char* data, int length) override {
        response.assign(data, static_cast<size_t>(length));
        ++responses;
    }
    void SetResponseLen(int length) override { lengths.push_back(length); }

    std::string request;
    std::string response;
    int responses = 0;
    std::vector<int> lengths;
};

class SocketRunTest : public ::testing::Test {
protected:
    // Runs one whole exchange with the socket driving itself.
    int Exchange(LoopbackHttpServer::Script script, RecordingObserver& observer) {
        // Queued before Start, so the script is waiting when the connection arrives.
        server.Queue(std::move(script));
        std::unique_ptr<ZoltPlayerSocket> socket(
            ZoltPlayerSocketFactory::GetSocket("127.0.0.1", server.Port(), &observer));
        socket->Start();
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns int.
        EXPECT_TRUE(StepUntil([&] { socket->Run(); }, [&] { return !socket->IsInProgress(); }));
        return socket->GetState();
    }

    LoopbackNames names;
    LoopbackHttpServer server;
};

TEST_F(SocketRunTest, ReadsTheFramedBodiesOfReplies) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::string body;
    };
    // The bodies are framed in three ways: by a length, by chunks, and by the close alone when the
    // header gives neither. The "6 x" size line carries an extension that must not end up in the
    // body.
    std::vector<Case> cases = {
        {"length 5", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, "hello"},
        {"length last and in capitals",
         {"HTTP/1.1 200 OK\r\nX: y\r\nCONTENT-LENGTH: 5\r\n\r\n", "hel", "lo"},
         "hello"},
        {"chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6 x\r\n world\r\n0"
          "\r\n\r\n"},
         "hello world"},
        {"until close", {"HTTP/1.0 200 OK\r\n\r\n", "plain"}, "plain"},
    };
    for (Case& c : cases) {
        RecordingObserver observer("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(Exchange(LoopbackHttpServer::ReplyInPieces(c.pieces, 20), observer),
                  ZoltPlayerSocket::StateFinished)
            << c.name;
        EXPECT_EQ(observer.response, c.body) << c.name;
        EXPECT_EQ(observer.responses, 1) << c.name;
    }
    EXPECT_EQ(server.Requests().back(), "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
}

TEST_F(SocketRunTest, BrokenBodiesEndInTheErrorState) {
    // The first reply announces 9 bytes and closes after 5, the second has a chunk size that is no
    // hex digit, and the third has a negative length.
    for (std::string reply : {std::string("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort"),
                              std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nz"),
                              std::string("HTTP/1.1 200 OK\r\nContent-Length: -4\r\n\r\n")}) {
        RecordingObserver observer("GET / HTTP/1.1\r\n\r\n");
        EXPECT_EQ(Exchange(LoopbackHttpServer::ReplyInPieces({reply}, 0), observer),
                  ZoltPlayerSocket::StateError)
            << reply;
        // The 5 bytes that did arrive must not be passed on as if they were the body.
        EXPECT_EQ(observer.responses, 0);
    }
}

TEST_F(SocketRunTest, CancelClosesAndLaterRunsDoNothing) {
    server.Queue([](LoopbackConnection& c, LoopbackHttpServer&) { c.Stall(); });
    RecordingObserver observer("");
    std::unique_ptr<ZoltPlayerSocket> socket(
        ZoltPlayerSocketFactory::GetSocket("127.0.0.1", server.Port(), &observer));
    socket->Start();
    // The comparison relies on the order of the state values: Sending or anything after it means
    // the connection was made.
    StepUntil([&] { socket->Run(); },
              [&] { return socket->GetState() >= ZoltPlayerSocket::StateSending; });
    // The request is empty, so there is no total to take a percentage of, and 0 is expected.
    EXPECT_EQ(socket->GetSendPercentage(), 0);
    socket->Cancel();
    EXPECT_EQ(socket->GetState(), ZoltPlayerSocket::StateCancelled);
    EXPECT_EQ(socket->Select(ZoltPlayerSocket::SelectReadable), -1);
    // A step after Cancel must neither reopen the socket nor replace the cancelled state with an
    // error.
    socket->Run();
    EXPECT_EQ(socket->GetState(), ZoltPlayerSocket::StateCancelled);
    server.Stop();
}

} // namespace
