#pragma once
// The device and time functions of the tracking library: the host's identity texts, the
// connectivity test, the paths of its files and the time of day.
#include <cstdint>
#include <string>

namespace tralo {

std::string GetDeviceIdentifier();
// The interface name is not used: the host supplies one MAC address text.
std::string GetMacAddress(const char* interfaceName);
bool HasConectivity();
// The application path followed directly by the name.
std::string GetConfigFilePath(const char* name);
// The same, logged under "TARNWICK_EVENTS".
std::string GetSaveFile_Path(const char* name);
uint64_t GetCurrentTimeSeconds();

// The event's token "S.UUUUUU" and time stamp "S" from one reading of the clock.
struct EventStamp {
    std::string token;
    std::string timeStamp;
};
EventStamp ReadEventStamp();

} // namespace tralo
