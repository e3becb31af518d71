#include "online/tracking/TrackingDevice.h"

#include "platform/AndroidLog.h"
#include "platform/ApplicationPath.h"
#include "platform/Clock.h"
#include "platform/HostDevice.h"

#include <cinttypes>
#include <cstdio>

namespace tralo {

std::string GetDeviceIdentifier() {
    return HostDeviceIdentifier();
}

std::string GetMacAddress(const char*) {
    return HostMacAddress();
}

bool HasConectivity() {
    return HostHasConnectivity();
}

std::string GetConfigFilePath(const char* name) {
    return MakeApplicationFilePath(name);
}

std::string GetSaveFile_Path(const char* name) {
    std::string path = MakeApplicationFilePath(name);
    // Verbose: every save and load of the queues asks for three paths.
    __android_log_print(ANDROID_LOG_VERBOSE, "TARNWICK_EVENTS",
                        "GetSaveFile_Path =================== %s ", path.c_str());
    return path;
}

uint64_t GetCurrentTimeSeconds() {
    return uint64_t(ReadWallClock().seconds);
}

EventStamp ReadEventStamp() {
    // One reading: two could straddle a second and put the token a second back.
    const WallTime now = ReadWallClock();
    char token[48];
    snprintf(token, sizeof(token), "%" PRIu64 ".%06" PRIu32, uint64_t(now.seconds),
             uint32_t(now.microseconds));
    return {token, std::to_string(uint64_t(now.seconds))};
}

} // namespace tralo
