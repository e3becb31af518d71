#pragma once
// A game under test: its save folder and application folder in fresh temporary directories,
// the wall clock replaced, a host that records what the game asks of it, the engine's hooks
// installed as the glue installs them, and the process-wide state that the game's singletons
// leave behind cleared again when the test bed goes.
#include "app/android/HostCalls.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <memory>
#include <string>
#include <vector>

class Game;

class RecordingHost : public HostCallHandler {
public:
    struct Notification {
        std::string message;
        std::string button;
        int32_t delaySeconds;
        std::string id;
    };

    int32_t GetPhoneLanguage() override { return phoneLanguage; }
    int32_t GameLunchedfromPN() override { return launchedFromPush; }
    void SetProgress(int32_t shown) override { progress.push_back(shown); }
    void ScheduleLocalNotification(const char* message, const char* button, int32_t delay,
                                   const char* id) override {
        notifications.push_back({message, button, delay, id});
    }
    void CancelLocalNotifications() override {
        ++cancels;
        notifications.clear();
    }

    int32_t phoneLanguage = 0;
    int32_t launchedFromPush = 0;
    int32_t cancels = 0;
    std::vector<int32_t> progress;
    std::vector<Notification> notifications;
};

class GameTestBed {
public:
    GameTestBed();
    ~GameTestBed();
    GameTestBed(const GameTestBed&) = delete;
    GameTestBed& operator=(const GameTestBed&) = delete;

    // Constructs the game and starts it through the System, with or without a renderer (a
    // renderer needs a current GL context).
    Game& Start(bool withRenderer = false);
    // Shuts the game down through the System and deletes it.
    void Stop();

    Game* game = nullptr;
    TempDir saveFolder;
    TempDir applicationFolder;
    TestClock clock;
    RecordingHost host;
};
