#pragma once
// A tracking manager with a small parameter table, its queue files in a folder of the test's
// own and a fixed clock, for the tests of the events built on it.
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <string>

class TrackingEventTest : public ::testing::Test {
protected:
    void SetUp() override { manager.ParseEventParameters("3020;level;money|2;a;b|5;only"); }
    std::string Last() const {
        auto events = manager.GetQueuedEvents();
        return events.empty() ? std::string() : events.back();
    }
    // The manager keeps its queue files in a folder of the test's own.
    struct Folder {
        TempDir dir;
        Folder() { SetApplicationPath(dir.Path()); }
        ~Folder() { SetApplicationPath(""); }
    } folder;
    TestClock clock{1700000000, 42};
    tralo::TrackingManager manager{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};
};
