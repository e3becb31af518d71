#pragma once
// The tracking manager's surroundings for a test: an application folder of its own, a fixed
// clock, the host's identity and connectivity, and the counters of the process reset.
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "platform/HostDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TrackingTestFolder {
    static inline bool online = true;
    static int Online() { return online ? 1 : 0; }

    TempDir dir;
    TestClock clock{1700000000, 42};

    TrackingTestFolder() {
        SetApplicationPath(dir.Path());
        SetHostDeviceIdentity("device-1234", "01:23:45:67:89:ab");
        online = true;
        SetConnectivityProbe(Online);
        tralo::TrackingManager::lastMessageSent = -1;
        tralo::TrackingManager::lastRecordedMessageId = -1;
    }
    ~TrackingTestFolder() {
        SetApplicationPath("");
        SetConnectivityProbe(nullptr);
        SetHostDeviceIdentity("", "");
    }

    std::vector<uint8_t> Read(const char* name) const {
        std::ifstream in(dir.File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const char* name) const { return std::ifstream(dir.File(name)).good(); }
};
