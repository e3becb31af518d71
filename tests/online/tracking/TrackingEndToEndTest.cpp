// The tracking manager against the Python stand-in of the service, a process of its own.
#include "online/tracking/TrackingHosts.h"
#include "online/tracking/TrackingManager.h"
#include "tests/online/tracking/TrackingTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using tralo::TrackingManager;

// Starts tests/support/online_services.py and reads its port; ends it by its pid.
class PythonService {
public:
    PythonService(const std::string& packages, int last) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script =
            std::string(TARNWICK_SOURCE_DIR) + "/tests/support/online_services.py";
        const std::string lastText = std::to_string(last);
        const char* argv[] = {"python3",    script.c_str(),   "--last", lastText.c_str(),
                              "--packages", packages.c_str(), nullptr};
        if (posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ) !=
            0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        if (lines && fscanf(lines, "port %d", &port) != 1) port = 0;
        if (lines) fclose(lines);
    }
    ~PythonService() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    int Port() const { return port; }

private:
    pid_t pid = -1;
    int port = 0;
};

TEST(TrackingEndToEndTest, QueuedEventsReachTheServiceAsPackages) {
    TrackingTestFolder folder;
    const std::string packages = folder.dir.File("packages");
    PythonService service(packages, 3);
    ASSERT_GT(service.Port(), 0) << "python3 and the stand-in are needed";
    tralo::SetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION,
                           "127.0.0.1:" + std::to_string(service.Port()));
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
    tralo::ResetTrackingHost(tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_TRUE(std::filesystem::exists(packages + "/package_0001.json"));
    EXPECT_TRUE(std::filesystem::exists(packages + "/package_0002.json"));
    EXPECT_EQ(TrackingManager::lastMessageSent, 5);
}

} // namespace
