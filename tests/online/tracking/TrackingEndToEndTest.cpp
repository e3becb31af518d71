// The tracking manager against the Python stand-in of the service, a process of its own.
#include "online/tracking/TrackingHosts.h"
#include "online/tracking/TrackingManager.h"
#include "tests/online/OnlineServicesProcess.h"
#include "tests/online/tracking/TrackingTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using tralo::TrackingManager;

// Starts the service with 3 as its last package, queues two events and steps until idle. The
// manager must have numbered them 4 and 5, and the service must have stored two packages.
TEST(TrackingEndToEndTest, QueuedEventsReachTheServiceAsPackages) {
    TrackingTestFolder folder;
    const std::string packages = folder.dir.File("packages");
    OnlineServicesProcess service({"--last", "3", "--packages", packages});
    // Fatal, because without a port there is no host to send to.
    ASSERT_GT(service.Port(), 0) << "python3 and the stand-in are needed";
    tralo::SetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION,
                           "127.0.0.1:" + std::to_string(service.Port()));
    // The number is static and may hold what an earlier test left, so it is set to match the
    // service's 3.
    TrackingManager::lastRecordedMessageId = 3;
    {
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        manager.pushEventToMessageQueue("{\"e\":\"INSERT_EVENT_NR\"}");
        // Too long to join the first message: a second package.
        manager.pushEventToMessageQueue(("{\"pad\":\"" + std::string(4990, 'x') + "\"}").c_str());
        manager.Update(TrackingManager::FirstSendDelayMs + 1);
        for (int step = 0; step < 5000 && TrackingManager::state != TrackingManager::StateIdle;
             ++step) {
            manager.Update(40);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(TrackingManager::state, TrackingManager::StateIdle);
        EXPECT_TRUE(manager.GetMessages().empty());
    }
    // Only after the inner block has destroyed the manager, so the host does not change under it.
    tralo::ResetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION);
    // The files count packages from 1 in this run; they do not carry the package ids 4 and 5.
    EXPECT_TRUE(std::filesystem::exists(packages + "/package_0001.json"));
    EXPECT_TRUE(std::filesystem::exists(packages + "/package_0002.json"));
    EXPECT_EQ(TrackingManager::lastMessageSent, 5);
}

} // namespace
