/*
 * Runs the polled HTTP client against a scripted loopback server and checks the bytes it sends,
 * the replies it accepts and the faults it reports. A send call only starts a request; repeated
 * UpdateRequest calls then carry it through connecting, sending and reading until it is no longer
 * in progress. Results are read after that point and before the next send on the same object.
 * Several tests put many replies through one client, so they also show that nothing of an earlier
 * request remains. The server records what it received, which is how the request text is compared.
 */
#include "online/net/ZoltPlayerHttp.h"
#include "platform/AndroidLog.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Script = LoopbackHttpServer::Script;

class ZoltPlayerHttpTest : public ::testing::Test {
protected:
    // Polls like the logic step until the request is over; false when it never ended.
    bool Run(ZoltPlayerHttp& http, int passes = 20000) {
        // The limit on passes turns a request that hangs into a false result instead of a test
        // that never ends.
        return StepUntil([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); },
                         passes);
    }

    // Queues the script, sends a GET and polls it to its end.
    void Exchange(ZoltPlayerHttp& http, const Script& script, const char* name) {
        // The script must be in the queue before the send, since the connection may be made on the
        // first poll.
        server.Queue(script);
        http.sendByGet("/", "q");
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // checks still run afterwards.
        ASSERT_TRUE(Run(http)) << name;
    }

    std::string Body(ZoltPlayerHttp& http) {
        // A reply without a body has a null response pointer, which must not reach the string
        // constructor. The length is passed explicitly so that zero bytes inside a body are kept.
        return http.GetResponse() ? std::string(http.GetResponse(), http.GetResponseLen())
                                  : std::string();
    }

    LoopbackNames names;
    LoopbackHttpServer server;
};

TEST_F(ZoltPlayerHttpTest, WritesGetAndPostRequestsByteForByte) {
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", "/script.php");
    // The version given to the constructor is appended to the query as "v=1". The NoVer calls
    // leave it out, as the second and fourth requests show.
    http.sendByGet("/script.php", "b=abc");
    ASSERT_TRUE(Run(http));
    http.sendByGetWithNoVer("http://example/p", "q=1");
    ASSERT_TRUE(Run(http));
    http.sendByPost("/post", "a=b", nullptr, true);
    ASSERT_TRUE(Run(http));
    http.sendByPostWithNoVer("/json", "{}", "application/json");
    ASSERT_TRUE(Run(http));
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], "GET /script.php?b=abc&v=1 HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    EXPECT_EQ(requests[1], "GET http://example/p?q=1 HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    // The length counts the version suffix too: "a=b&v=1" is 7 bytes although the caller passed 3.
    // A null content type falls back to the form type.
    EXPECT_EQ(requests[2], "POST /post HTTP/1.1\r\nHost: " + host +
                               "\r\nContent-type: application/x-www-form-urlencoded\r\n"
                               "Content-length: 7\r\n\r\na=b&v=1");
    EXPECT_EQ(requests[3], "POST /json HTTP/1.1\r\nHost: " + host +
                               "\r\nContent-type: application/json\r\nContent-length: 2\r\n\r\n{}");
    // Still answers for the last request after that request has ended.
    EXPECT_TRUE(http.IsSendByPost());
}

TEST_F(ZoltPlayerHttpTest, WritesMultipartAndRangeRequests) {
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "2", nullptr);
    // The count is needed because the data holds a zero byte; without it the string would end
    // after "AV". The zero shows that the upload goes by length and not by terminator.
    std::string data("AV\0I", 4);
    // Used in both directions: the size of the file data on the way in, the size of the whole
    // request on the way out.
    int length = static_cast<int>(data.size());
    std::string url = "http://upload.example/up.php";
    EXPECT_EQ(http.sendVideoByPost(url.c_str(), "id=5", data.data(), &length, "clip.avi"), 0);
    ASSERT_TRUE(Run(http));
    // An end below the start asks for the rest of the file, so 100 and 50 become "bytes=100-". The
    // pair 0 and 99 further down is sent as a closed range.
    http.downloadFile("files.example", "/f.bin", nullptr, "http://ref", 100, 50);
    ASSERT_TRUE(Run(http));
    http.downloadFile("files.example", "/f.bin", "c=1", nullptr, 0, 99);
    ASSERT_TRUE(Run(http));

    // The delimiter lines are two dashes longer than the boundary named in the header, and the
    // last one also ends in two dashes. That is the multipart format, so the two spellings must
    // not be made equal.
    std::string body = std::string("------QV_HTTP_POST_AVI\r\nContent-Disposition: form-data; "
                                   "name=\"file\"; filename=\"clip.avi\"\r\n"
                                   "Content-Type: video/avi\r\n\r\n") +
                       data + "\r\n------QV_HTTP_POST_AVI--\r\n";
    // The request line keeps the absolute URL, while the Host line has only the name taken from
    // it. Content-length covers the delimiters and part headers as well as the 4 data bytes.
    std::string multipart = "POST " + url +
                            "?id=5&v=2 HTTP/1.1\r\nHost: upload.example\r\nAccept: */*\r\n"
                            "Content-Type: multipart/form-data; boundary=----QV_HTTP_POST_AVI\r\n"
                            "Content-length: " +
                            std::to_string(body.size()) +
                            "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n" + body;
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], multipart);
    EXPECT_EQ(length, static_cast<int>(multipart.size()));
    const std::string common = "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; "
                               "Windows 98)\r\nConnection:Keep-Alive\r\n";
    EXPECT_EQ(requests[1], "GET /f.bin HTTP/1.1\r\nHost:files.example\r\nReferer:http://ref\r\n" +
                               common + "Range: bytes=100-\r\n\r\n");
    EXPECT_EQ(requests[2], "GET /f.bin HTTP/1.1\r\nHost:files.example\r\n" + common +
                               "Set Cookie:0c=1\r\nRange: bytes=0-99\r\n\r\n");
}

TEST_F(ZoltPlayerHttpTest, LengthedReplyCompletesInOneRead) {
    server.Queue(
        LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "hello world!")));
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    EXPECT_EQ(http.GetStatusCode(), ZoltPlayerHttp::NoStatus);
    http.sendByGet("/", "a=1");
    // Stops at the first state after the header has been read, so the check below sees where that
    // one step led. Polling to the end would hide whether a separate body step was needed.
    ASSERT_TRUE(StepUntil([&] { http.UpdateRequest(); },
                          [&] {
                              return http.GetState() != ZoltPlayerHttp::StateConnecting &&
                                     http.GetState() != ZoltPlayerHttp::StateSending &&
                                     http.GetState() != ZoltPlayerHttp::StateReadingHeader;
                          }));
    EXPECT_EQ(http.GetState(), ZoltPlayerHttp::StateComplete);
    // Complete still counts as in progress. One more update moves the client to Idle, and a caller
    // waiting on IsInProgress sees the result only then.
    EXPECT_TRUE(http.IsInProgress());
    http.UpdateRequest();
    EXPECT_EQ(http.GetState(), ZoltPlayerHttp::StateIdle);
    EXPECT_FALSE(http.IsErrorOccurred());
    EXPECT_EQ(http.GetStatusCode(), 200);
    EXPECT_EQ(http.GetStatusMessage(), "OK");
    ASSERT_EQ(http.GetResponseLen(), 12);
    EXPECT_STREQ(http.GetResponse(), "hello world!");
    std::string value;
    // Returns 1 when the header was found, whatever its case, and 0 when it is absent.
    EXPECT_EQ(http.GetHeaderKey("content-LENGTH", value), 1);
    EXPECT_EQ(value, "12");
    EXPECT_EQ(http.GetHeaderKey("Set-Cookie", value), 0);
}

TEST_F(ZoltPlayerHttpTest, RepliesThatComplete) {
    struct Case {
        const char* name;
        Script script;
        int status;
        std::string body;
    };
    // Announces 10 bytes, to be followed by "01234" and "56789" in separate reads. With
    // "56789EXTRA" as the second piece, the client must take 5 of its 10 bytes and drop the
    // others.
    std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
    // The splits fall at awkward places on purpose: inside a header name, between the CR and LF of
    // the blank line, within chunk data and between the CR and LF that close a chunk. The
    // 25000-byte body shows that surplus bytes are also cut off after many reads.
    std::vector<Case> cases = {
        {"404 with a body",
         LoopbackHttpServer::Reply(LoopbackHttpServer::Response(404, "Not Found", "gone")), 404,
         "gone"},
        {"302",
         LoopbackHttpServer::Reply(
             "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n"),
         302, ""},
        {"length 0", LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "")), 200,
         ""},
        {"header, then the body in pieces",
         LoopbackHttpServer::ReplyInPieces({header, "01234", "56789"}, 20), 200, "0123456789"},
        {"header split mid-line",
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 200 OK\r\nCont", "ent-Length: 2\r\n\r", "\nok"}, 20),
         200, "ok"},
        {"lower-case length",
         LoopbackHttpServer::ReplyInPieces({"HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\n", "abc"},
                                           20),
         200, "abc"},
        {"no reason", LoopbackHttpServer::Reply("HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx"), 200,
         "x"},
        {"until close",
         LoopbackHttpServer::ReplyInPieces({"HTTP/1.0 200 OK\r\n\r\n", "plain ", "body"}, 20), 200,
         "plain body"},
        {"chunked in split pieces",
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
              "lo\r\n6;ext=1\r\n worl", "d\r", "\n0\r\n\r\n"},
             20),
         200, "hello world"},
        {"bytes past the length",
         LoopbackHttpServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA"), 200,
         "ok"},
        {"bytes past the length in a later read",
         LoopbackHttpServer::ReplyInPieces({header, "01234", "56789EXTRA"}, 20), 200, "0123456789"},
        {"a body of several receive buffers, then bytes past it",
         LoopbackHttpServer::Reply(
             LoopbackHttpServer::Response(200, "OK", std::string(25000, 'z')) + "EXTRA"),
         200, std::string(25000, 'z')},
        // Reply keeps the connection open until the client closes: these end with the header.
        {"204 without a length", LoopbackHttpServer::Reply("HTTP/1.1 204 No Content\r\n\r\n"), 204,
         ""},
        {"304 announcing what it would send",
         LoopbackHttpServer::Reply("HTTP/1.1 304 Not Modified\r\nContent-Length: 50\r\n\r\n"), 304,
         ""},
        {"interim replies, then the final one in the same read",
         LoopbackHttpServer::Reply("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n"
                                   "\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
         200, "ok"},
        {"an interim reply, then a 204 in a later read",
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 204 No Content\r\n\r\n"}, 20),
         204, ""},
    };
    std::string host = server.HostSetting();
    // One client serves the whole list, so a status, body or error left over from one case would
    // fail the next.
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    for (Case& c : cases) {
        Exchange(http, c.script, c.name);
        EXPECT_FALSE(http.IsErrorOccurred()) << c.name;
        // For the interim cases this is the final status: 100 and 102 are read past and never
        // reported.
        EXPECT_EQ(http.GetStatusCode(), c.status) << c.name;
        EXPECT_EQ(Body(http), c.body) << c.name;
        // An empty body gives a null pointer, not an empty string. Any other body has a terminator
        // behind its last byte, so it can be used as a C string.
        if (c.body.empty())
            EXPECT_EQ(http.GetResponse(), nullptr) << c.name;
        else
            EXPECT_EQ(http.GetResponse()[c.body.size()], '\0') << c.name;
    }
}

// Builds a script that reads the request, sends the reply in pieces of the given size and then
// closes. The text and the size are captured by value because the script runs after this function
// has returned.
Script Drip(std::string reply, size_t piece) {
    return [reply, piece](LoopbackConnection& connection, LoopbackHttpServer& server) {
        server.Capture(connection);
        connection.SendSlowly(reply, piece, 1);
        connection.Close();
    };
}

TEST_F(ZoltPlayerHttpTest, FaultsEndInTheFailedState) {
    struct Case {
        const char* name;
        Script script;
    };
    // Reply leaves the connection open, so the cases using it must be refused on the received
    // bytes alone. Those using ReplyInPieces end with a close, which has to be recognised as too
    // early. The big header comes in pieces of 4096 bytes, so its size only becomes apparent over
    // several reads.
    std::vector<Case> cases = {
        {"close before any byte",
         [](LoopbackConnection& c, LoopbackHttpServer& s) {
             s.Capture(c);
             c.Close();
         }},
        {"close inside the header",
         LoopbackHttpServer::ReplyInPieces({"HTTP/1.1 200 OK\r\nContent-"}, 0)},
        {"short body", LoopbackHttpServer::ReplyInPieces(
                           {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, 0)},
        {"reset",
         [](LoopbackConnection& c, LoopbackHttpServer& s) {
             s.Capture(c);
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab");
             c.Reset();
         }},
        {"garbage", LoopbackHttpServer::Reply("SMTP ready\r\n\r\n")},
        {"negative length",
         LoopbackHttpServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n")},
        {"huge length",
         LoopbackHttpServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n")},
        {"length that is no number",
         LoopbackHttpServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n")},
        {"12 KB header",
         Drip("HTTP/1.1 200 OK\r\nX-Big: " + std::string(12 * 1024, 'x') + "\r\n\r\n", 4096)},
        {"bad chunk size",
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n"}, 0)},
        {"protocol switch never asked for",
         LoopbackHttpServer::Reply("HTTP/1.1 101 Switching Protocols\r\n\r\n")},
        {"interim reply, then the close",
         LoopbackHttpServer::ReplyInPieces({"HTTP/1.1 100 Continue\r\n\r\n"}, 0)},
        {"chunked cut short",
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel"}, 0)},
    };
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    for (Case& c : cases) {
        Exchange(http, c.script, c.name);
        // Exchange has already required that the request ended, so a fault must both stop the
        // polling and set the error.
        EXPECT_TRUE(http.IsErrorOccurred()) << c.name;
    }
}

// The body storage of one request is taken again by the next: a body cut short must show
// zeros behind its last byte, never the bytes of the reply before.
TEST_F(ZoltPlayerHttpTest, ABodyCutShortShowsNothingOfTheReplyBefore) {
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    Exchange(http, LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "0123456789")),
             "whole");
    // Fills the storage first. Without ten known bytes in it, the checks below could not tell
    // cleared memory from memory that was never used.
    ASSERT_EQ(Body(http), "0123456789");
    // The empty piece is the stricter case: the header announces 10 bytes and none arrive, so the
    // whole storage must read as zeros.
    for (const char* piece : {"abc", ""}) {
        Exchange(http,
                 LoopbackHttpServer::ReplyInPieces(
                     {std::string("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n") + piece}, 0),
                 piece);
        ASSERT_TRUE(http.IsErrorOccurred()) << piece;
        // A failed request still exposes its storage, so callers must check the error before they
        // use the response.
        ASSERT_NE(http.GetResponse(), nullptr) << piece;
        std::string expected(piece);
        // The 10 announced bytes plus the terminator. For "abc" that is 3 letters and 8 zeros.
        expected.resize(11, '\0');
        EXPECT_EQ(std::string(http.GetResponse(), 11), expected) << piece;
    }
}

TEST_F(ZoltPlayerHttpTest, AStalledReplyRunsUntilCancelled) {
    server.Queue([](LoopbackConnection& c, LoopbackHttpServer& s) {
        s.Capture(c);
        c.Stall();
    });
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    http.sendByGet("/", "q");
    // False is the expected result: the client has no time limit that would end the request within
    // 300 passes.
    EXPECT_FALSE(Run(http, 300));
    EXPECT_EQ(http.GetState(), ZoltPlayerHttp::StateReadingHeader);
    http.Cancel();
    // Cancel alone does not end the request. The next update does, and it reports the cancelled
    // request as an error.
    EXPECT_TRUE(http.IsInProgress());
    http.UpdateRequest();
    EXPECT_TRUE(http.IsErrorOccurred());
    server.Stop();
}

TEST_F(ZoltPlayerHttpTest, APeerThatNeverReadsABigPostNeverBlocksAStep) {
    // The script does not capture the request, so nothing on the server side drains the
    // connection.
    server.Queue([](LoopbackConnection& c, LoopbackHttpServer&) { c.Stall(); });
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    // Ten megabytes are far more than the socket buffers are expected to hold, so sending cannot
    // finish while the peer does not read.
    std::string body(10 * 1024 * 1024, 'p');
    http.sendByPostWithNoVer("/upload", body.c_str(), nullptr);
    // Keeps the slowest single step. An average over 300 steps would hide one that blocked.
    auto longest = std::chrono::steady_clock::duration::zero();
    for (int step = 0; step < 300; ++step) {
        auto before = std::chrono::steady_clock::now();
        http.UpdateRequest();
        longest = std::max(longest, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Proves that the send really was held up; had it finished, the timing check would say
    // nothing.
    EXPECT_EQ(http.GetState(), ZoltPlayerHttp::StateSending);
    // A blocked send would hold the step until the peer reads, which it never does.
    EXPECT_LT(longest, std::chrono::seconds(5));
    http.Cancel();
    http.UpdateRequest();
    EXPECT_TRUE(http.IsErrorOccurred());
    server.Stop();
}

TEST_F(ZoltPlayerHttpTest, RefusesBadArgumentsAndOversizedHeads) {
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    // A null argument is refused before anything starts, and the client stays idle.
    http.sendByGet("/", nullptr);
    EXPECT_EQ(http.GetState(), ZoltPlayerHttp::StateIdle);
    http.sendByPost(nullptr, "a", nullptr, false);
    EXPECT_EQ(http.GetState(), ZoltPlayerHttp::StateIdle);
    std::string longQuery(9000, 'q');
    http.sendByGet("/", longQuery.c_str());
    // No update has run yet: a head that is too long fails within the send call itself.
    EXPECT_TRUE(http.IsErrorOccurred());
    // Under the limit a long query goes out whole.
    std::string query(7000, 'q');
    // Sent on the client that has just failed, so this also shows that an error does not carry
    // over.
    http.sendByGet("/", query.c_str());
    ASSERT_TRUE(Run(http));
    EXPECT_FALSE(http.IsErrorOccurred());
    // The 31 bytes are "GET /?" (6), "&v=1" (4), " HTTP/1.1" with CRLF (11), "Host: " (6) and the
    // two closing CRLFs (4).
    EXPECT_EQ(server.Requests().back().size(), 7000u + 31u + host.size());

    // An empty host is accepted by the constructor and only shows as an error once a request is
    // tried.
    ZoltPlayerHttp empty("", "1", nullptr);
    empty.sendByGet("/", "q");
    empty.UpdateRequest();
    EXPECT_TRUE(empty.IsErrorOccurred());
}

TEST_F(ZoltPlayerHttpTest, HostSettingCarriesThePort) {
    ZoltPlayerHttp plain("example.org", "1", nullptr);
    EXPECT_EQ(plain.GetPort(), ZoltPlayerHttp::DefaultPort);
    ZoltPlayerHttp ported("example.org:8080", "1", nullptr);
    EXPECT_EQ(ported.GetPort(), 8080);
    // The address keeps the port suffix, so it is the whole setting and not a bare name to look
    // up.
    EXPECT_STREQ(ported.GetServerAddress(), "example.org:8080");
}

TEST_F(ZoltPlayerHttpTest, LogsHoldNeitherBodiesNorEncodedRequests) {
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "PRIVATEBODY")));
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "x")));
    // Drops lines logged by earlier tests, so the search covers only the two exchanges below.
    AndroidLogClearCapture();
    std::string host = server.HostSetting();
    ZoltPlayerHttp http(host.c_str(), "1", nullptr);
    http.sendByGet("/s", "b=ENCODEDTEXT");
    ASSERT_TRUE(Run(http));
    http.sendByPost("/s", "password=HUNTER2", nullptr, true);
    ASSERT_TRUE(Run(http));
    // One string from a reply body, one from a GET query and one from a POST body.
    for (const char* secret : {"PRIVATEBODY", "ENCODEDTEXT", "HUNTER2"})
        EXPECT_FALSE(AndroidLogContains("KESTRIN", secret)) << secret;
}

} // namespace
