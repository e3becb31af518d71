/*
 * Checks the HTTP exchange under the event tracking and the JSON bodies and replies that pass
 * through it. A connection starts an exchange in sendData, advances it in Update and reports its
 * end through a callback, which the tests record and count. The acceptance rule, the body builders
 * and the package number parser are plain functions, tested with fixed inputs.
 */
#include "online/tracking/TrackingConnection.h"
#include "online/tracking/TrackingPackages.h"
#include "tests/support/LoopbackHttpServer.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using tralo::TrackingConnection;

// The body must contain 200 as a number of its own, so "200|5" passes while "1200" and "2001" do
// not. In "12003 200" the first match is inside a longer number, so the search has to go on to the
// second.
TEST(TrackingConnectionTest, SuccessNeedsStatus200AndAWhole200InTheBody) {
    struct Case {
        int status;
        const char* body;
        bool accepted;
    };
    const Case cases[] = {{200, "200", true},      {200, "200|5", true}, {200, "ok 200", true},
                          {200, "1200", false},    {200, "2001", false}, {200, "", false},
                          {200, nullptr, false},   {500, "200", false},  {404, "200|5", false},
                          {200, "12003 200", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TrackingConnection::IsAccepted(c.status, c.body), c.accepted)
            << c.status << " " << (c.body ? c.body : "null");
}

// Receives the callback through its untyped data pointer, so the object registered with
// setCallback must be a Completion.
struct Completion {
    int calls = 0;
    bool success = false;
    std::string reply;
    static void Record(const char* reply, bool success, void* data) {
        auto* self = static_cast<Completion*>(data);
        ++self->calls;
        self->success = success;
        // A null reply is turned into a visible text, because a std::string must not be built from
        // a null pointer.
        self->reply = reply ? reply : "(null)";
    }
};

// Steps until the running total of callbacks reaches the given number, so a second exchange on the
// same Completion waits for 2. The 2000 passes keep a lost callback from hanging the test.
void RunExchange(TrackingConnection& connection, const Completion& done, int calls) {
    for (int i = 0; i < 2000 && done.calls < calls; ++i) {
        connection.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(TrackingConnectionTest, EachExchangeUsesAFreshClientAndCallsBackOnce) {
    LoopbackHttpServer server;
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "200|7")));
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "1200")));
    TrackingConnection connection(server.HostSetting());
    Completion done;
    connection.setCallback(Completion::Record, &done);
    connection.Update();
    EXPECT_EQ(done.calls, 0) << "an update before any exchange does nothing";

    // Kept only to compare addresses, never to be dereferenced, since sendData replaces the
    // client.
    const void* first = connection.GetClient();
    // The flag picks the target: true asks for the last package number at its own script, false
    // posts to the bare host. Both request lines carry the full URL.
    connection.sendData(true, "{}");
    RunExchange(connection, done, 1);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.success);
    EXPECT_EQ(done.reply, "200|7");
    EXPECT_NE(connection.GetClient(), first);
    EXPECT_TRUE(connection.IsFinished());

    connection.sendData(false, "{\"a\":1}");
    RunExchange(connection, done, 2);
    EXPECT_EQ(done.calls, 2);
    EXPECT_FALSE(done.success) << "1200 is no acceptance";
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("POST http://" + server.HostSetting() +
                                    "/get_last_sent_package_id.php HTTP/1.1\r\n",
                                0),
              0u);
    EXPECT_EQ(requests[1].rfind("POST http://" + server.HostSetting() + " HTTP/1.1\r\n", 0), 0u);
}

// The callback comes from within sendData, with no Update in between, so a caller must be ready
// for it before sendData returns.
TEST(TrackingConnectionTest, AHostTooLongForTheUrlFailsAtOnce) {
    TrackingConnection connection(std::string(130, 'h'));
    Completion done;
    connection.setCallback(Completion::Record, &done);
    connection.sendData(false, "{}");
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.success);
    EXPECT_EQ(done.reply, "(null)");
}

// The message text goes between the brackets of "events" unescaped, so two objects joined by a
// comma become two array elements. The sender's fields are escaped: a quote, a backslash and a
// newline must survive parsing.
TEST(TrackingPackagesTest, BodiesAreExactForPlainValuesAndValidJsonForAnyOther) {
    const tralo::PackageSender plain{"dev", "1851", "aa:bb", "1"};
    EXPECT_EQ(tralo::PackageIdRequestBody(plain),
              R"({"udid":"dev","pgid":"1851","mac":"aa:bb","proto_ver":"1"})");
    tralo::Message message;
    message.id = 12;
    message.text = R"({"a":1},{"b":2})";
    EXPECT_EQ(tralo::PackageBody(plain, message, 1700000000),
              R"({"pkg_id":"12","pgid":"1851","udid":"dev","ts":"1700000000","mac":"aa:bb",)"
              R"("proto_ver":"1","events":[{"a":1},{"b":2}]})");

    const tralo::PackageSender odd{"de\"v\\\n", "1", "m", "1"};
    for (const std::string& body :
         {tralo::PackageIdRequestBody(odd), tralo::PackageBody(odd, message, 1)}) {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ASSERT_TRUE(reader->parse(body.data(), body.data() + body.size(), &root, &errors)) << body;
        EXPECT_EQ(root["udid"].asString(), "de\"v\\\n");
    }
}

TEST(TrackingPackagesTest, TheNumberFollowsTheFirstBar) {
    // A value that none of the inputs contains, to show that a failed parse leaves the variable
    // alone.
    int32_t n = 99;
    EXPECT_FALSE(tralo::ParsePackageNumber("200", n));
    EXPECT_FALSE(tralo::ParsePackageNumber(nullptr, n));
    EXPECT_EQ(n, 99);
    EXPECT_TRUE(tralo::ParsePackageNumber("200|41|7", n));
    EXPECT_EQ(n, 41);
    EXPECT_TRUE(tralo::ParsePackageNumber("200|-1", n));
    EXPECT_EQ(n, -1);
    // Too large for 32 bits, the number is held at INT32_MAX and still counts as parsed.
    EXPECT_TRUE(tralo::ParsePackageNumber("200|99999999999", n));
    EXPECT_EQ(n, INT32_MAX);
}

} // namespace
