/*
 * Takes the pricing database through its whole round: read the service settings, ask the server,
 * merge the reply, report the changes and write the cache. Time passes by the application's step
 * time at each Update, so a test can jump a full period in one step or set the step to 0 and let
 * the network run while the clocks stand still. Scripts queued on the loopback server are used in
 * order, and its captured requests show what was asked and how often.
 */
#include "platform/AndroidLog.h"
#include "store/pricing/PriceDataDownloader.h"
#include "store/pricing/PricingServer.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/store/PricingTestBed.h"
#include "tests/support/LoopbackHttpServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr uint32_t StepMs = 16;
// Equal to the period that WriteSettings puts in by default, so one step of this length makes the
// next poll due.
constexpr uint32_t PollingMs = 60000;

// The values are kept as text because they go straight into the XML, which lets a test write a
// period such as "soon". As an aggregate it can be given just its leading fields.
struct ServiceSettings {
    std::string host;
    std::string polling = std::to_string(PollingMs);
    std::string compression = "0";
    std::string gold = "/dp/prices";
};

class PricingServiceTest : public PricingTest {
protected:
    PricingServiceTest() {
        application.SetStepTime(StepMs);
        PriceDataDownloader::SetSettingsFolder(sd.Path() + "/");
        // The settings have to be in place before a test builds its database or downloader.
        WriteSettings({server.HostSetting()});
    }
    ~PricingServiceTest() override {
        // The settings folder and the beta toggle are process-wide, so they are reset here or they
        // would carry over into the next test.
        PriceDataDownloader::SetSettingsFolder({});
        SetUseBetaPricingServer(false);
    }

    void WriteSettings(const ServiceSettings& s) {
        // The stream is a temporary, so it is closed at the end of this statement and the settings
        // are complete on disk when the function returns.
        std::ofstream(sd.File(PriceDataDownloader::SettingsFileName))
            << "<Settings><Query><Product><Param>game=</Param><Value>7</Value></Product>"
            << "<Compression><Param>zip=</Param><Value>" << s.compression
            << "</Value></Compression></Query><Host>" << s.host << "</Host><URL><Beta>/beta/prices"
            << "</Beta><Gold>" << s.gold << "</Gold></URL><Version>2</Version><PollingTimer>"
            << s.polling << "</PollingTimer></Settings>";
    }

    // Steps the database until the server has seen the given number of requests.
    bool StepUntilRequests(DynamicPricingDB& db, size_t count) {
        // Checks for at least the count, as a further request could arrive between two looks at
        // the server.
        return StepUntil([&] { db.Update(); }, [&] { return server.Requests().size() >= count; });
    }

    std::string FirstLine(size_t index) const {
        // An index without a request makes at() throw instead of reading past the end.
        const std::string request = server.Requests().at(index);
        return request.substr(0, request.find("\r\n"));
    }

    LoopbackNames names;
    LoopbackHttpServer server;
};

TEST_F(PricingServiceTest, AServedReplyIsMergedReportedAndCached) {
    const std::string reply =
        PricingReplyText({{4, "coin", 100, 120}, {2, "cash", 9, 9}},
                         {{6, "2030-06-15 10:00:00", "2030-06-16 10:00:00", 25, "[4]"}});
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", reply)));
    DynamicPricingDB db;
    ChangeRecorder recorder;
    recorder.Listen(db);
    ASSERT_TRUE(StepUntil([&] { db.Update(); }, [&] { return !recorder.events.empty(); }));

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request line joins the gold path, the parameter "game=" with its value 7, and the
    // version as v=2.
    EXPECT_EQ(requests[0],
              "GET /dp/prices?game=7&v=2 HTTP/1.1\r\nHost: " + server.HostSetting() + "\r\n\r\n");
    using Changes = std::vector<PriceChange>;
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{6, 1}}));
    // The changes are listed by id, 2 before 4, although the reply names item 4 first.
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{2, 1}, {4, 1}}));
    EXPECT_TRUE(db.IsDataFromServer());
    PriceItem item;
    ASSERT_TRUE(db.FindItem(4, item));
    // Promotion 6 takes 25 percent off item 4, so 100 becomes 75.
    EXPECT_EQ(item.currentPrice, 75);

    std::ifstream cache(CachePath(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(cache), std::istreambuf_iterator<char>()};
    // The cache is the reply itself behind a header of 9 bytes.
    EXPECT_EQ(bytes.size(), 9 + reply.size());

    // The next poll waits for the polling period.
    for (int step = 0; step < 100; ++step) db.Update();
    // A hundred steps of 16 ms are 1600 ms, far below the period of 60000 ms.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(PricingServiceTest, AFailedPollLeavesTheDataAndAsksAgainLater) {
    server.Queue([](LoopbackConnection& connection, LoopbackHttpServer& s) {
        s.Capture(connection);
        connection.Close();
    });
    DynamicPricingDB db;
    ChangeRecorder recorder;
    recorder.Listen(db);
    ASSERT_TRUE(StepUntil([&] { db.Update(); },
                          [&] { return !db.IsDataFromServer() && server.Connections() == 1; }));
    // These steps give the closed connection time to be noticed as a failure, so that the poll is
    // armed again before the long step below.
    for (int step = 0; step < 50; ++step) db.Update();
    EXPECT_TRUE(recorder.events.empty());
    server.Queue(LoopbackHttpServer::Reply(
        LoopbackHttpServer::Response(200, "OK", PricingReplyText({{1, "coin", 5, 5}}))));
    // One period of steps sends again; steps that long would count as a stall while waiting.
    application.SetStepTime(PollingMs);
    db.Update();
    application.SetStepTime(StepMs);
    ASSERT_TRUE(StepUntil([&] { db.Update(); }, [&] { return !recorder.events.empty(); }));
    // The first request counts as well, because the server captured it before closing the
    // connection.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(PricingServiceTest, TheFirstUpdateSendsAndTheNextPollWaitsAPeriodAfterTheReply) {
    WriteSettings({server.HostSetting(), "600000"});
    for (int reply = 0; reply < 2; ++reply)
        server.Queue(LoopbackHttpServer::Reply(
            LoopbackHttpServer::Response(200, "OK", PricingReplyText({{1, "coin", 5, 5}}))));
    DynamicPricingDB db;
    ChangeRecorder recorder;
    recorder.Listen(db);
    ASSERT_TRUE(StepUntil([&] { db.Update(); }, [&] { return !recorder.events.empty(); }));
    // Only the reply's own step counted so far: the wait for it did not.
    application.SetStepTime(600000 - StepMs - 1);
    // The reply's step counted 16 ms and this one adds 599983, which makes 599999: one millisecond
    // short of the period.
    db.Update();
    // Steps of 0 keep the network running without moving the poll clock, so a request sent too
    // early would show here.
    application.SetStepTime(0);
    for (int step = 0; step < 20; ++step) db.Update();
    EXPECT_EQ(server.Requests().size(), 1u);
    application.SetStepTime(1);
    // The first step of 1 ms brings the sum to 600000, and the second request goes out.
    ASSERT_TRUE(StepUntilRequests(db, 2));
}

TEST_F(PricingServiceTest, CompressionOnlyForTheExactValueOneAndTheBetaToggleSwitchesThePath) {
    struct Case {
        const char* compression;
        bool beta;
        const char* line;
    };
    // "11" begins with a 1 but is not the exact value, so no zip parameter is sent.
    const Case cases[] = {
        {"1", false, "GET /dp/prices?game=7&zip=1&v=2 HTTP/1.1"},
        {"11", false, "GET /dp/prices?game=7&v=2 HTTP/1.1"},
        {"", true, "GET /beta/prices?game=7&v=2 HTTP/1.1"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        WriteSettings({server.HostSetting(), "60000", c.compression});
        SetUseBetaPricingServer(c.beta);
        // The empty body is no usable reply, which does not matter here since the request line
        // alone is checked.
        server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", "")));
        // A new database is built per case, after the settings and the toggle have been changed.
        DynamicPricingDB db;
        ASSERT_TRUE(StepUntilRequests(db, ++sent)) << c.line;
        EXPECT_EQ(FirstLine(sent - 1), c.line);
    }
}

TEST_F(PricingServiceTest, ASilentPeerEndsInAFailureAfterAMinuteOfStepsAndTheDataStay) {
    const std::string reply = PricingReplyText({{4, "coin", 100, 100}});
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", reply)));
    // The second request gets no answer. The reply after it serves the request that follows the
    // failure.
    server.Queue(LoopbackHttpServer::Silent());
    server.Queue(LoopbackHttpServer::Reply(LoopbackHttpServer::Response(200, "OK", reply)));
    DynamicPricingDB db;
    ChangeRecorder recorder;
    recorder.Listen(db);
    ASSERT_TRUE(StepUntil([&] { db.Update(); }, [&] { return !recorder.events.empty(); }));
    application.SetStepTime(PollingMs);
    db.Update();
    // Waiting with a step of 0 keeps the time until the server has the request out of the stall
    // count.
    application.SetStepTime(0);
    ASSERT_TRUE(StepUntilRequests(db, 2));
    AndroidLogClearCapture();

    // A minute of steps less one millisecond is no stall yet.
    application.SetStepTime(PriceDataDownloader::StallMs - 1);
    // The steps add up to StallMs - 1, so the transfer is still allowed to wait; the single
    // millisecond further down reaches the limit.
    db.Update();
    application.SetStepTime(0);
    for (int step = 0; step < 20; ++step) db.Update();
    EXPECT_FALSE(AndroidLogContains("PRICING", "stalled"));
    application.SetStepTime(1);
    db.Update();
    EXPECT_TRUE(AndroidLogContains("PRICING", "stalled"));
    // The failure re-arms the poll: one period of steps asks again, against the next script.
    application.SetStepTime(0);
    for (int step = 0; step < 20; ++step) db.Update();
    // The failure does not ask again at once. With the clock standing still no third request may
    // appear.
    EXPECT_EQ(server.Requests().size(), 2u);
    PriceItem item;
    ASSERT_TRUE(db.FindItem(4, item));
    EXPECT_EQ(item.currentPrice, 100);
    EXPECT_TRUE(db.IsDataFromServer());
    // The one event comes from the first reply: a stalled poll leaves the prices alone and reports
    // no change.
    EXPECT_EQ(recorder.events.size(), 1u);

    application.SetStepTime(PollingMs);
    db.Update();
    application.SetStepTime(StepMs);
    ASSERT_TRUE(StepUntilRequests(db, 3));
}

TEST_F(PricingServiceTest, APeriodThatIsNoNumberOrTooShortGivesTheShortestPeriod) {
    // "1000" is a valid number below the minimum, and it ends up with the same period as text that
    // is no number.
    for (const char* polling : {"soon", "", "1000"}) {
        WriteSettings({server.HostSetting(), polling});
        PriceDataDownloader downloader;
        EXPECT_EQ(downloader.GetPollingPeriod(), PriceDataDownloader::MinimumPollingMs) << polling;
    }
    WriteSettings({server.HostSetting(), "600000"});
    EXPECT_EQ(PriceDataDownloader().GetPollingPeriod(), 600000u);
}

TEST_F(PricingServiceTest, WithoutAHostOrASettingsFileNothingIsSent) {
    WriteSettings({""});
    {
        DynamicPricingDB db;
        for (int step = 0; step < 50; ++step) db.Update();
    }
    std::remove(sd.File(PriceDataDownloader::SettingsFileName).c_str());
    {
        DynamicPricingDB db;
        for (int step = 0; step < 50; ++step) db.Update();
    }
    // Connections are counted, not requests, so even opening a connection without sending would
    // fail the test.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(PricingServiceTest, APollWithoutAPathKeepsPollingAndTheOtherServerIsAskedAPeriodLater) {
    ServiceSettings settings{server.HostSetting()};
    settings.gold = "";
    WriteSettings(settings);
    server.Queue(LoopbackHttpServer::Reply(
        LoopbackHttpServer::Response(200, "OK", PricingReplyText({{1, "coin", 5, 5}}))));
    DynamicPricingDB db;
    // The first Update is when a poll is normally sent. With an empty path it sends nothing, but
    // the next poll must still be armed.
    db.Update();
    EXPECT_EQ(server.Connections(), 0) << "the production path is empty";

    // The database already exists, so this also shows that the path is chosen when a poll is due
    // and not when the database is built.
    SetUseBetaPricingServer(true);
    application.SetStepTime(PollingMs);
    db.Update();
    application.SetStepTime(StepMs);
    ASSERT_TRUE(StepUntilRequests(db, 1)) << "the empty path stopped the polling";
    EXPECT_EQ(FirstLine(0), "GET /beta/prices?game=7&v=2 HTTP/1.1");
}

} // namespace
