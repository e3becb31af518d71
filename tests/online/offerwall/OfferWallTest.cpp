/*
 * Takes the offer wall and the events upload through their full exchanges with a loopback server.
 * A check first retrieves a list of items, then asks the server to clear them, and grants stars
 * only after the clear reply has been accepted. The tests break that chain at each link and expect
 * no grant. The managers are process-wide, so the fixture points them at the server, records
 * grants through a handler and undoes both afterwards. Every test also ends with a search of the
 * captured log for the device id.
 */
#include "online/offerwall/EventsTrackingFacade.h"
#include "online/offerwall/OfferWallSettings.h"
#include "online/offerwall/ReplacePlaceholder.h"
#include "online/offerwall/TapjoyItemsReply.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "platform/AndroidLog.h"
#include "platform/HostDevice.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Distinctive enough to be searched for: it must appear in the requests and must not appear in the
// log.
constexpr const char* DeviceId = "device-secret-77";

// At namespace scope because the award handler is a plain function and cannot reach the fixture.
// The fixture empties it before each test.
std::vector<int32_t> granted;

void RecordGrant(int32_t amount) {
    granted.push_back(amount);
}

// The arguments are raw JSON, quotes included, so a case can pass the number 5 or the string "5"
// and test the difference.
std::string Item(const char* type, const char* id, const char* amount) {
    return std::string("{\"type\":") + type + ",\"id\":" + id + ",\"amount\":" + amount + "}";
}

std::string Items(const std::vector<std::string>& items) {
    std::string text = "{\"items\":[";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    return text + "]}";
}

class OfferWallTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the server's address is already known
    // here.
    OfferWallTest() {
        granted.clear();
        AndroidLogClearCapture();
        SetHostDeviceIdentity(DeviceId, "");
        SetOfferWallHost(server.HostSetting());
        SetEventsUploadHost(server.HostSetting());
        TapjoyOnlineMgr::SetAwardHandler(&RecordGrant);
    }
    ~OfferWallTest() override {
        // The singletons go first, while the handler, the hosts and the server are still in place.
        TapjoyOnlineMgr::DestroyInstance();
        DestroyEventsTracking();
        TapjoyOnlineMgr::SetAwardHandler(nullptr);
        SetOfferWallHost({});
        SetEventsUploadHost({});
        SetHostDeviceIdentity("", "");
        // Searched last, so that lines logged during the teardown above are covered too. The
        // destructor is the one place that every test passes through.
        bool leaked = false;
        for (const AndroidLogLine& line : AndroidLogCapture())
            leaked = leaked || line.text.find(DeviceId) != std::string::npos;
        EXPECT_FALSE(leaked) << "a log line holds the device id";
    }

    void Serve(const std::string& body) {
        server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", body)));
    }

    // Runs checks to the end of the cycle: the connection idle again.
    bool RunCycle() {
        return StepUntil([] { UpdateTapjoy(); },
                         [] {
                             return GetTapjoyFacade()->GetLinkGrabber().GetStep() ==
                                    TapjoyLinkGrabber::StepIdle;
                         });
    }

    // Returns the request line without its CRLF. An index past the recorded requests throws and
    // fails the test.
    std::string Line(size_t index) const {
        const std::string request = server.Requests().at(index);
        return request.substr(0, request.find("\r\n"));
    }

    LoopbackNames names;
    LoopbackHttpServer server;
};

TEST_F(OfferWallTest, ClearedItemsGrantOnlyTheStarsOnce) {
    // Both items are cleared, as the list "1:2" shows, but only the stars are paid out: 5 and not
    // 105.
    Serve(Items({Item("\"stars\"", "\"1\"", "\"5\""), Item("\"cash\"", "\"2\"", "\"100\"")}));
    Serve("{\"msg\":\"OK\",\"n\":2}");
    TapjoyOnlineMgr::GetInstance()->RequestCheck();
    ASSERT_TRUE(RunCycle());
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(Line(0), "GET http://" + server.HostSetting() +
                           "/ope/tapjoy.php?action=retrieveitems&game=1851&user=udid:" +
                           std::string(DeviceId) + " HTTP/1.1");
    EXPECT_NE(Line(1).find("action=clearItems&game=1851&user=udid:"), std::string::npos);
    EXPECT_NE(Line(1).find("&items=1:2 HTTP/1.1"), std::string::npos);
    EXPECT_EQ(granted, (std::vector<int32_t>{5}));
    // Further steps must not pay the same clear reply a second time.
    for (int step = 0; step < 20; ++step) UpdateTapjoy();
    EXPECT_EQ(granted.size(), 1u);
}

TEST_F(OfferWallTest, RefusedOrUnusableRepliesGrantNothing) {
    struct Case {
        const char* name;
        std::string items;
        std::string clear;
        const char* clearList;
    };
    // An id sent as a number, or as text that is no number, goes into the clear list as 0. The
    // second case has a usable item and the list "3", yet grants nothing, because its clear reply
    // has no member after the OK.
    const std::vector<Case> cases = {
        {"numbers for id and amount", Items({Item("\"stars\"", "4", "5")}),
         "{\"msg\":\"OK\",\"a\":1}", "0"},
        {"msg last", Items({Item("\"stars\"", "\"3\"", "\"5\"")}), "{\"msg\":\"OK\"}", "3"},
        {"a negative amount", Items({Item("\"st\"", "\"abc\"", "\"-9\"")}),
         "{\"msg\":\"OK\",\"a\":1}", "0"},
    };
    for (const Case& c : cases) {
        Serve(c.items);
        Serve(c.clear);
        TapjoyOnlineMgr::GetInstance()->RequestCheck();
        ASSERT_TRUE(RunCycle()) << c.name;
        EXPECT_EQ(TapjoyOnlineMgr::GetInstance()->GetClearList(), c.clearList) << c.name;
    }
    // Checked once after the loop; the list is not emptied between cases, so a grant in any of
    // them would show.
    EXPECT_TRUE(granted.empty());
}

TEST_F(OfferWallTest, ACheckDuringClearingWaitsAndTheClearedItemsAreStillGranted) {
    Serve(Items({Item("\"stars\"", "\"8\"", "\"7\"")}));
    Serve("{\"msg\":\"OK\",\"a\":1}");
    // An empty list for the third request, the check that had to wait.
    Serve(Items({}));
    TapjoyOnlineMgr* manager = TapjoyOnlineMgr::GetInstance();
    manager->RequestCheck();
    // Stops exactly while the clear request is under way, the moment at which a new check could
    // discard the items waiting for their grant.
    ASSERT_TRUE(StepUntil([] { UpdateTapjoy(); },
                          [] {
                              return GetTapjoyFacade()->GetLinkGrabber().GetStep() ==
                                     TapjoyLinkGrabber::StepClearing;
                          }));
    manager->RequestCheck();
    // The request is remembered, not dropped and not sent at once.
    EXPECT_TRUE(manager->IsCheckRequested());
    ASSERT_TRUE(StepUntil([] { UpdateTapjoy(); }, [] { return !granted.empty(); }));
    EXPECT_EQ(granted, (std::vector<int32_t>{7}));
    // The deferred check went out after the clearing.
    ASSERT_TRUE(StepUntil([] { UpdateTapjoy(); }, [&] { return server.Requests().size() == 3; }));
    EXPECT_NE(Line(2).find("action=retrieveitems"), std::string::npos);
}

TEST_F(OfferWallTest, FailedOrBodilessExchangesEndTheCycleAndGrantNothing) {
    // This text is complete JSON of 50 bytes, but the first case announces 400. A body that was
    // cut must not be used even if it happens to parse.
    const std::string stars = Items({Item("\"stars\"", "\"1\"", "\"5\"")});
    struct Case {
        const char* name;
        LoopbackHttpServer::Script retrieve;
        LoopbackHttpServer::Script clear;
        int32_t state;
    };
    // Reply keeps the connection open until the client closes; ReplyInPieces closes.
    const std::vector<Case> cases = {
        {"a retrieve reply cut mid-body",
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n" + stars}, 0),
         nullptr, TapjoyOnlineMgr::StateCheckRequested},
        {"a 204 retrieve reply", LoopbackHttpServer::Reply("HTTP/1.1 204 No Content\r\n\r\n"),
         nullptr, TapjoyOnlineMgr::StateCheckRequested},
        {"a clear reply cut after the OK mark",
         LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", stars)),
         LoopbackHttpServer::ReplyInPieces(
             {"HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"msg\":\"OK\",\"n\""}, 0),
         TapjoyOnlineMgr::StateClearSent},
        {"a 204 clear reply",
         LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", stars)),
         LoopbackHttpServer::Reply("HTTP/1.1 204 No Content\r\n\r\n"),
         TapjoyOnlineMgr::StateClearSent},
    };
    for (const Case& c : cases) {
        server.Queue(c.retrieve);
        // Cases that fail on the retrieve never send a clear. A script queued for it would be left
        // over and answer the next case's retrieve.
        if (c.clear) server.Queue(c.clear);
        TapjoyOnlineMgr::GetInstance()->RequestCheck();
        ASSERT_TRUE(StepUntil([] { UpdateTapjoy(); },
                              [] {
                                  return GetTapjoyFacade()->GetLinkGrabber().GetStep() ==
                                         TapjoyLinkGrabber::StepIdle;
                              },
                              2000))
            << c.name;
        EXPECT_EQ(TapjoyOnlineMgr::GetInstance()->GetState(), c.state) << c.name;
        // No reply may be left behind that a later step could take for the answer.
        EXPECT_FALSE(GetTapjoyReply()->has_value()) << c.name;
    }
    EXPECT_TRUE(granted.empty());
}

TEST_F(OfferWallTest, HostileRepliesFailCleanly) {
    // 100000 nested arrays would exhaust the stack of a parser that recurses without a limit. The
    // other text is valid JSON padded with 5 MB of spaces.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string big = "{\"items\":[" + std::string(5 * 1024 * 1024, ' ') + "]}";
    for (const std::string& text : {deep, std::string("{\"items\":[{\"type\""), big})
        EXPECT_TRUE(ReadTapjoyItems(text).value_or(std::vector<TapjoyItem>{}).empty());
    EXPECT_FALSE(ReadTapjoyItems("[1,]").has_value()) << "no trailing commas";
    // Items under another array or with a name that only contains a member's name are not read.
    const std::optional<std::vector<TapjoyItem>> items = ReadTapjoyItems(
        "{\"other\":{\"items\":[{\"type\":\"stars\",\"id\":\"1\",\"amount\":\"5\"}]},"
        "\"items\":[{\"type\":\"stars\",\"paid\":\"9\",\"amount\":\"5\"}]}");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 1u);
    // "paid" ends in "id", so a search for the bare name would have read 9. The item really has no
    // id, which leaves 0.
    EXPECT_EQ((*items)[0].id, 0);
}

TEST_F(OfferWallTest, ValuesArePercentEncodedAndOverlongQueriesRefused) {
    // Only the first X is replaced. The "&" and "=" in the value are encoded, so it cannot add a
    // parameter of its own to the query.
    EXPECT_EQ(ReplacePlaceholder("a=X&b=X", "X", "1&c=2 3"), "a=1%26c%3D2%203&b=X");
    EXPECT_EQ(ReplacePlaceholder("a=1", "X", "v"), "a=1");
    // The result would be two characters over the limit. It is refused as a whole, since a
    // shortened query would ask for something else.
    EXPECT_FALSE(ReplacePlaceholder("a=X", "X", std::string(MaxRequestChars, 'x')).has_value());
}

TEST_F(OfferWallTest, TheUploadPostsThePayloadAndNeedsA200Token) {
    CreateEventsTracking();
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "code 200")));
    SendEventsTracking("&events=abc");
    EXPECT_EQ(GetEventsTrackingStatus(), EventsTrackingFacade::StatusSending);
    SendEventsTracking("&events=again");
    // The refused second call sets the status to Idle, but the first upload goes on. That is why
    // the loop below waits for the status to leave Idle.
    EXPECT_EQ(GetEventsTrackingStatus(), EventsTrackingFacade::StatusIdle) << "one at a time";
    ASSERT_TRUE(
        StepUntil([] { UpdateEventsTracking(); },
                  [] { return GetEventsTrackingStatus() != EventsTrackingFacade::StatusIdle; }));
    EXPECT_EQ(GetEventsTrackingStatus(), EventsTrackingFacade::StatusAccepted);
    const std::string request = server.Requests().at(0);
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST / HTTP/1.1");
    EXPECT_NE(request.find("pgid=1851&udid=" + std::string(DeviceId) + "&ts="), std::string::npos);
    // The payload is 11 characters and the version suffix 4, so the last 15 bytes must be exactly
    // these.
    EXPECT_EQ(request.substr(request.size() - 15), "&events=abc&v=1");

    // The body must contain 200 as a number of its own: "1200" merely ends in it. The HTTP status
    // must be 200 as well, and a missing body is refused.
    EXPECT_FALSE(IsEventsUploadAccepted(200, "1200"));
    EXPECT_FALSE(IsEventsUploadAccepted(404, "200"));
    EXPECT_FALSE(IsEventsUploadAccepted(200, nullptr));
    EXPECT_TRUE(IsEventsUploadAccepted(200, "{\"code\":200}"));
}

TEST_F(OfferWallTest, AnUploadWhoseReplyIsCutIsNotAccepted) {
    CreateEventsTracking();
    // The status line and the first body bytes say 200; the peer closes before the rest.
    server.Queue(LoopbackHttpServer::ReplyInPieces(
        {"HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"code\":200,"}, 0));
    SendEventsTracking("&events=abc");
    ASSERT_TRUE(StepUntil(
        [] { UpdateEventsTracking(); },
        [] { return GetEventsTrackingStatus() != EventsTrackingFacade::StatusSending; }, 2000));
    // The 12 bytes received already contain the token, so only the failed exchange can keep this
    // from being accepted.
    EXPECT_EQ(GetEventsTrackingStatus(), EventsTrackingFacade::StatusIdle);
}

} // namespace
