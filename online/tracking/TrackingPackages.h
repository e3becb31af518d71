#pragma once
// The JSON texts posted to the event-tracking service. Every value is a JSON string made with
// jsoncpp's quoting, so plain values give the exact bytes of the protocol and any value still
// gives valid JSON.
#include "online/tracking/TrackingMessage.h"

#include <cstdint>
#include <string>

namespace tralo {

struct PackageSender {
    std::string deviceId;
    std::string gameId;
    std::string macAddress;
    std::string protoVersion;
};

// {"udid":..,"pgid":..,"mac":..,"proto_ver":..}
std::string PackageIdRequestBody(const PackageSender& sender);
// {"pkg_id":..,"pgid":..,"udid":..,"ts":..,"mac":..,"proto_ver":..,"events":[text]}
std::string PackageBody(const PackageSender& sender, const Message& message, uint64_t seconds);
// The decimal number after the first '|' of a reply; false when it has no '|'.
bool ParsePackageNumber(const char* reply, int32_t& number);

} // namespace tralo
