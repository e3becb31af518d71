#include "store/PriceDataDownloader.h"
#include "tests/online/net/NetTestSeams.h"
#include "tests/store/PricingTestBed.h"
#include "tests/support/LoopbackHttpServer.h"

#include <fstream>

namespace {

constexpr uint32_t StepMs = 16;
constexpr uint32_t PollingMs = 60000;

class PricingServiceTest : public PricingTest {
protected:
    PricingServiceTest() {
        application.SetStepTime(StepMs);
        PriceDataDownloader::SetSettings(
            {server.HostSetting(), "/dp/prices", "game=7", "2", PollingMs});
    }
    ~PricingServiceTest() override { PriceDataDownloader::SetSettings({}); }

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
    EXPECT_EQ(requests[0],
              "GET /dp/prices?game=7&v=2 HTTP/1.1\r\nHost: " + server.HostSetting() + "\r\n\r\n");
    using Changes = std::vector<PriceChange>;
    EXPECT_EQ(recorder.Last().promotionChanges, (Changes{{6, 1}}));
    EXPECT_EQ(recorder.Last().itemChanges, (Changes{{2, 1}, {4, 1}}));
    EXPECT_TRUE(db.IsDataFromServer());
    PriceItem item;
    ASSERT_TRUE(db.FindItem(4, item));
    EXPECT_EQ(item.currentPrice, 75);

    std::ifstream cache(CachePath(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(cache), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), 9 + reply.size());

    // The next poll waits for the polling period.
    for (int step = 0; step < 100; ++step) db.Update();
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
    for (int step = 0; step < 50; ++step) db.Update();
    EXPECT_TRUE(recorder.events.empty());
    application.SetStepTime(PollingMs);
    server.Queue(LoopbackHttpServer::Reply(
        LoopbackHttpServer::Response(200, "OK", PricingReplyText({{1, "coin", 5, 5}}))));
    ASSERT_TRUE(StepUntil([&] { db.Update(); }, [&] { return !recorder.events.empty(); }));
    EXPECT_EQ(server.Requests().size(), 2u);
}

} // namespace
