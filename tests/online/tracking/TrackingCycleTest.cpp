#include "engine/core/WorkerTask.h"
#include "engine/core/WorkerThread.h"
#include "online/tracking/TrackingConnection.h"
#include "online/tracking/TrackingHosts.h"
#include "online/tracking/TrackingManager.h"
#include "platform/AndroidLog.h"
#include "tests/online/tracking/TrackingServiceStandIn.h"
#include "tests/online/tracking/TrackingTestFolder.h"
#include "tools/lib/TrackingQueueWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using tralo::TrackingManager;
using Mode = TrackingServiceStandIn::Mode;

constexpr int32_t StepMs = 40;
// Bounds each cycle: with a sleep of 1 ms per step, a cycle that never ends stops after some
// seconds instead of hanging.
constexpr int MaxSteps = 3000;

class TrackingCycleTest : public ::testing::Test {
protected:
    TrackingTestFolder folder;
    TrackingServiceStandIn service{3};
    std::unique_ptr<TrackingManager> manager;

    void SetUp() override {
        // The host has to be in place before a cycle starts. The tests build their managers later,
        // in Start or in their own bodies.
        tralo::SetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION, service.Host());
    }
    void TearDown() override {
        // The manager goes first, while the host, the service and the folder it uses are still
        // there.
        manager.reset();
        tralo::ResetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION);
    }

    // Writes the queue file before building the manager, which loads it on construction. Each id
    // gets a text of its own, such as {"m":4}, by which a package can be recognized.
    void Start(int32_t lastSent, int32_t lastRecorded, const std::vector<int32_t>& ids) {
        TrackingQueueWriter writer = TrackingQueueWriter::MainFile(lastSent, lastRecorded);
        for (int32_t id : ids) writer.Add({id, false, 1, "{\"m\":" + std::to_string(id) + "}"});
        ASSERT_TRUE(writer.SaveFile(folder.dir.File(TrackingManager::MainQueueFile1)));
        manager =
            std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    }

    // Steps until the cycle is idle again (after it has started), recording each state change.
    std::vector<int32_t> RunCycle(int32_t stepMs = StepMs) {
        std::vector<int32_t> trail;
        // One millisecond past the first delay, so that the send timer has run out and this call
        // starts the cycle.
        manager->Update(TrackingManager::FirstSendDelayMs + 1);
        for (int step = 0; step < MaxSteps; ++step) {
            const int32_t state = TrackingManager::state;
            // The state is sampled once per step and only changes are kept, so steps spent waiting
            // for the network do not alter the trail.
            if (trail.empty() || trail.back() != state) trail.push_back(state);
            // Checked after recording, so a finished cycle ends in 0 and one that never started is
            // just {0}. If the steps run out, the last entry is not 0 and the comparison fails.
            if (state == TrackingManager::StateIdle) break;
            manager->Update(stepMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return trail;
    }
};

// Each package is confirmed by asking for the number again before the next one goes out. Two
// messages therefore need three number requests and two packages, five requests in all.
TEST_F(TrackingCycleTest, TwoMessagesFollowTheStateTrailAndEndWithARewrite) {
    Start(3, 5, {4, 5});
    EXPECT_EQ(RunCycle(), (std::vector<int32_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 0}));
    EXPECT_TRUE(manager->GetMessages().empty());
    ASSERT_EQ(service.Packages().size(), 2u);
    EXPECT_EQ(service.Packages()[0],
              "{\"pkg_id\":\"4\",\"pgid\":\"1851\",\"udid\":\"device-1234\",\"ts\":\"1700000000\","
              "\"mac\":\"01:23:45:67:89:ab\",\"proto_ver\":\"1\",\"events\":[{\"m\":4}]}");
    const std::vector<std::string> requests = service.Requests();
    ASSERT_EQ(requests.size(), 5u);
    // The length 78 is the byte count of the body below, so a change to the device id, game id or
    // MAC in the test setup changes it too.
    EXPECT_EQ(requests[0], "POST http://" + service.Host() +
                               "/get_last_sent_package_id.php HTTP/1.1\r\nHost: " + service.Host() +
                               "\r\nContent-type: application/json\r\nContent-length: 78\r\n\r\n"
                               "{\"udid\":\"device-1234\",\"pgid\":\"1851\",\"mac\":\"01:23:45:67:"
                               "89:ab\",\"proto_ver\":\"1\"}");
    EXPECT_EQ(requests[1].rfind("POST http://" + service.Host() + " HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(TrackingManager::lastMessageSent, 5);
    manager->WaitForFiles();
    EXPECT_FALSE(folder.Exists(TrackingManager::MainQueueFile1)) << "the rewrite went to file 2";
    EXPECT_EQ(manager->GetSendTimer(), TrackingManager::DefaultSendFrequencyMs);
}

// A priority package needs no number first, so the trail begins with 3 instead of 1. Message 4
// then follows in the usual order.
TEST_F(TrackingCycleTest, APriorityMessageGoesFirstAsPackageZero) {
    Start(3, 4, {4});
    manager->pushEventToPrioMessageQueue("{\"p\":1}");
    EXPECT_EQ(RunCycle(), (std::vector<int32_t>{3, 4, 1, 2, 3, 4, 1, 2, 0}));
    ASSERT_EQ(service.Packages().size(), 2u);
    EXPECT_NE(service.Packages()[0].find("{\"pkg_id\":\"0\","), std::string::npos);
    EXPECT_NE(service.Packages()[0].find("\"events\":[{\"p\":1}]}"), std::string::npos);
    EXPECT_TRUE(manager->GetPrioMessages().empty());
}

// Without a queue file the number is unknown, so the pushed message waits with id -1. The service
// reports -1 as its last package, and the message is renumbered to the next one, 0.
TEST_F(TrackingCycleTest, AFreshInstallationNumbersFromTheReportedNumber) {
    service.SetLastPackage(-1);
    manager = std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    manager->pushEventToMessageQueue("{\"e\":1}");
    EXPECT_EQ(manager->GetMessages()[0]->id, -1);
    RunCycle();
    ASSERT_EQ(service.Packages().size(), 1u);
    EXPECT_EQ(service.Packages()[0].rfind("{\"pkg_id\":\"0\",", 0), 0u);
    EXPECT_TRUE(manager->GetMessages().empty());
}

TEST_F(TrackingCycleTest, EmptyQueuesAndOfflineSendNothing) {
    manager = std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    // With nothing queued the state never leaves idle, but the timer is still set back to the
    // default interval.
    EXPECT_EQ(RunCycle(), std::vector<int32_t>{0});
    EXPECT_EQ(manager->GetSendTimer(), TrackingManager::DefaultSendFrequencyMs);

    TrackingTestFolder::online = false;
    manager->pushEventToMessageQueue("{\"e\":1}");
    manager->SetSendFrequency(100);
    manager->Update(101);
    EXPECT_EQ(TrackingManager::state, TrackingManager::StateIdle);
    // Covers both halves of the test: neither the empty queue nor the offline one opened a
    // connection.
    EXPECT_EQ(service.Connections(), 0);
    // The run-out timer saved the event even though nothing could be sent.
    manager->WaitForFiles();
    EXPECT_TRUE(folder.Exists(TrackingManager::MainQueueFile2));
    EXPECT_TRUE(manager->GetMessages()[0]->fromFile);
}

// The 201st message passes the limit of 200 and forces a rewrite although the timer is not due.
// Afterwards 100 messages stay in memory and the rest are left in the file, to be read from the
// offset on.
TEST_F(TrackingCycleTest, MoreThanTwoHundredMessagesRewriteBeforeTheTimer) {
    manager = std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    // Texts of this length are not joined with a neighbour, so each push makes a message of its
    // own.
    for (int i = 0; i < 201; ++i) manager->pushEventToMessageQueue(std::string(4999, 'x').c_str());
    manager->Update(StepMs);
    manager->WaitForFiles();
    EXPECT_EQ(manager->GetMessages().size(), 100u);
    EXPECT_EQ(TrackingManager::state, TrackingManager::StateIdle);
    // Each message takes 13 + 4999 + 1 = 5013 bytes, so the offset is 8 + 100 * 5013 = 501308,
    // just behind the messages held in memory.
    EXPECT_EQ(manager->GetReadOffset(), int32_t(8 + 100 * (13 + 4999 + 1)));
}

TEST_F(TrackingCycleTest, ThreeFailuresEndTheCycleAndFailuresAddUpAcrossCycles) {
    for (Mode mode : {Mode::Refuse, Mode::Close, Mode::Answer1200}) {
        // The count is static and carries over from earlier managers, so each mode has to start
        // from 0.
        TrackingManager::retries = 0;
        service.SetMode(mode);
        Start(3, 4, {4});
        // Three number requests fail one after the other, so no package is sent. The count returns
        // to 0 and the message stays queued for a later cycle.
        EXPECT_EQ(RunCycle(), (std::vector<int32_t>{1, 2, 1, 2, 1, 2, 0})) << int(mode);
        EXPECT_EQ(TrackingManager::retries, 0);
        EXPECT_EQ(manager->GetMessages().size(), 1u);
        // Without this, the assignment in Start would build the next manager while the old one
        // still existed.
        manager.reset();
    }
    // Two failures followed by successes leave the count at two: the next failure ends at once.
    service.SetMode(Mode::Accept);
    Start(3, 4, {4});
    TrackingManager::retries = 2;
    service.SetMode(Mode::Refuse);
    EXPECT_EQ(RunCycle(), (std::vector<int32_t>{1, 2, 0}));
}

// A reply that breaks off counts as a failure even though its status line arrived. Failures of
// packages and of number requests share one count.
TEST_F(TrackingCycleTest, RepliesCutAfterTheStatusFailAndKeepEveryQueuedEvent) {
    service.SetMode(Mode::CutReply);
    Start(3, 5, {4, 5});
    manager->pushEventToPrioMessageQueue("{\"p\":1}");
    manager->pushEventToPrioMessageQueue("{\"p\":2}");
    const std::vector<std::string> queued = manager->GetQueuedEvents();
    ASSERT_EQ(queued.size(), 4u);
    // The priority package fails, then both package-number requests: the third failure ends.
    EXPECT_EQ(RunCycle(), (std::vector<int32_t>{3, 4, 1, 2, 1, 2, 0}));
    EXPECT_EQ(manager->GetQueuedEvents(), queued);
    EXPECT_EQ(TrackingManager::lastMessageSent, 3) << "no number is taken from a cut reply";
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, 5);
    manager.reset();
    manager = std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_EQ(manager->GetQueuedEvents(), queued) << "the restart finds them all";
}

TEST_F(TrackingCycleTest, AStalledExchangeTimesOutAsAFailure) {
    service.SetMode(Mode::Stall);
    Start(3, 4, {4});
    // With two failures on record the timeout is the third, so a single stalled exchange ends the
    // cycle.
    TrackingManager::retries = 2;
    AndroidLogClearCapture();
    // Long steps reach the 30 s without waiting 30 s.
    EXPECT_EQ(RunCycle(5000), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "did not answer within 30000 ms"));
}

// The package is accepted, but the number asked for afterwards does not cover it. The cycle then
// stops instead of sending it again at once, and the message stays queued, marked as sent.
TEST_F(TrackingCycleTest, AServiceThatNeverConfirmsEndsTheCycle) {
    service.SetMode(Mode::NeverConfirm);
    Start(3, 4, {4});
    EXPECT_EQ(RunCycle(), (std::vector<int32_t>{1, 2, 3, 4, 1, 2, 0}));
    EXPECT_EQ(service.Packages().size(), 1u);
    EXPECT_EQ(manager->GetMessages().size(), 1u);
    EXPECT_TRUE(manager->GetMessages()[0]->sent);
}

TEST_F(TrackingCycleTest, NoLogLineCarriesTheDeviceIdOrTheMac) {
    // Cleared before Start, so that lines logged while the manager is built are searched as well.
    AndroidLogClearCapture();
    Start(3, 5, {4, 5});
    RunCycle();
    // Proves that both packages went out, since a silent log would mean little if nothing had been
    // sent.
    ASSERT_EQ(service.Packages().size(), 2u);
    for (const AndroidLogLine& line : AndroidLogCapture()) {
        EXPECT_EQ(line.text.find("device-1234"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("89:ab"), std::string::npos) << line.text;
    }
}

// The highest id is 5, so a reported INT32_MAX cannot be a confirmation. Believing it would delete
// both messages and leave no higher number for new ones.
TEST_F(TrackingCycleTest, APackageNumberPastTheHighestIdDeletesAndRenumbersNothing) {
    Start(3, 5, {4, 5});
    service.SetLastPackage(INT32_MAX);
    AndroidLogClearCapture();
    RunCycle();
    EXPECT_EQ(manager->GetMessages().size(), 2u) << "the queue waits for a number it can trust";
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, 5);
    int lines = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        lines += line.text.find("package number 2147483647 is out of range") != std::string::npos;
    EXPECT_GE(lines, 1);
}

// Holds the worker until released, so that a test decides when a queued rewrite runs.
class HoldingTask : public WorkerTask {
public:
    // Shared by the test and the task, since the worker may finish or drop the task while the test
    // still needs the gate.
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
        void Open() {
            std::lock_guard<std::mutex> hold(lock);
            open = true;
            opened.notify_all();
        }
    };
    explicit HoldingTask(std::shared_ptr<Gate> gate) : gate(std::move(gate)) {}
    void Run() override {
        std::unique_lock<std::mutex> hold(gate->lock);
        // The condition is tested before waiting and after each wake-up, so a gate opened early is
        // not missed and a spurious wake-up does not pass.
        gate->opened.wait(hold, [this] { return gate->open; });
    }

private:
    std::shared_ptr<Gate> gate;
};

// Steps until the worker's rewrite is taken in.
void StepUntilWritten(TrackingManager& manager) {
    // Update has to be called as well as waiting, because the manager takes in the worker's result
    // there.
    for (int step = 0; step < MaxSteps * 10 && manager.IsWritingFiles(); ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        manager.Update(StepMs);
    }
}

// Pushes events while a rewrite is stuck behind a held worker, then lets the rewrite run in one
// round and drops it from the worker's queue in the other. Both rounds must end with the same
// events, in memory and after a restart.
TEST_F(TrackingCycleTest, EventsPushedWhileTheWorkerWritesAreKeptAndAnUnrunRewriteIsMadeAgain) {
    for (bool dropped : {false, true}) {
        for (const char* file : {TrackingManager::MainQueueFile1, TrackingManager::MainQueueFile2,
                                 TrackingManager::PrioQueueFile})
            std::remove(folder.dir.File(file).c_str());
        manager =
            std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        // Offline, the timer still triggers the rewrite but no cycle starts, so messages cannot
        // leave the queue by being sent.
        TrackingTestFolder::online = false;
        auto gate = std::make_shared<HoldingTask::Gate>();
        // Queued before the Update that asks for the rewrite, so the rewrite has to wait behind
        // it.
        WorkerThread::GetInstance()->AddTask(new HoldingTask(gate), true);
        manager->pushEventToMessageQueue("{\"a\":1}");
        manager->Update(TrackingManager::FirstSendDelayMs + 1);
        ASSERT_TRUE(manager->IsWritingFiles()) << dropped;
        manager->pushEventToMessageQueue("{\"b\":2}");
        manager->pushEventToPrioMessageQueue("{\"p\":3}");
        manager->pushEventToMessageQueue(std::string(4999, 'c').c_str());
        // The texture manager empties the worker's queue at its start and end.
        if (dropped) WorkerThread::GetInstance()->DeletePendingTasks();
        gate->Open();
        StepUntilWritten(*manager);
        // The main queue is listed before the priority one, so "p" comes last although it was
        // pushed before the long text.
        const std::vector<std::string> queued = {"{\"a\":1}", "{\"b\":2}", std::string(4999, 'c'),
                                                 "{\"p\":3}"};
        EXPECT_EQ(manager->GetQueuedEvents(), queued) << dropped;
        // A dropped rewrite was made again with everything; a run one saved what came before
        // it, and the rest goes with the next.
        EXPECT_EQ(manager->GetMessages().front()->fromFile, true) << dropped;
        // Building a new manager from the files shows that events pushed after the rewrite was
        // queued were saved too.
        manager.reset();
        manager =
            std::make_unique<TrackingManager>("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        EXPECT_EQ(manager->GetQueuedEvents(), queued) << dropped;
        // The flag is static, so it is put back for the next round and for later tests.
        TrackingTestFolder::online = true;
    }
}

// The timer runs out three times, as each step of 11 ms passes the 10 ms interval, yet the missing
// host is logged once.
TEST(TrackingHostTest, AnEmptyHostMakesNoAttemptAndLogsOnce) {
    TrackingTestFolder folder;
    AndroidLogClearCapture();
    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_BETA);
    manager.pushEventToMessageQueue("{\"e\":1}");
    manager.SetSendFrequency(10);
    for (int i = 0; i < 3; ++i) manager.Update(11);
    EXPECT_EQ(TrackingManager::state, TrackingManager::StateIdle);
    int lines = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        lines += line.text.find("no event-tracking host is set") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
